#pragma once
// AutoScroll: a scroll view that starts at the top and, after a pause, creeps down by itself (the
// credits); it switches itself off once it has passed the bottom.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class ScrollRect;
}

namespace game {

class AutoScroll : public engine::Component {
public:
    static constexpr float StartDelaySeconds = 3.0f;

    void OnStart() override;
    void OnUpdate() override;

    // Scene configuration
    engine::Handle<engine::ScrollRect> scroll;
    float speed = 0.001f;  // normalised position per frame
    bool canScroll = false;

private:
    float waited = 0;
};

}  // namespace game
