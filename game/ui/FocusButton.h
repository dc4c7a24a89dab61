#pragma once
// FocusButton: the marker behind the chosen tab. It glides to a new button, following it while that
// button still moves (tabs grow and shrink as the choice changes), and then stays on it, so it is
// always on the button, not where the button was.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace game {

class FocusButton : public engine::Component {
public:
    void OnUpdate() override;

    /// Glides from here to `newTarget` over `seconds`, linearly in time; nothing when it is already
    /// the target.
    void FocusTarget(engine::Node& newTarget, float seconds);
    bool IsGliding() const { return gliding; }

    // Scene configuration
    engine::Handle<engine::Node> target;

private:
    void Place(float progress);

    engine::Vec3 from{0.0f};
    float elapsed = 0;
    float glideSeconds = 0;
    bool gliding = false;
};

}  // namespace game
