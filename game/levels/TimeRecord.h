#pragma once
// TimeRecord: the reveal of the record banner at the end of a level: its lines pop up one after
// another, stay a few seconds, then fade away.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Node;
}

namespace game {

class TimeRecord : public engine::Component {
public:
    static constexpr float PopSeconds = 0.25f;
    static constexpr float BetweenSeconds = 0.1f;
    static constexpr float ShownSeconds = 5.0f;
    static constexpr float FadeSeconds = 2.0f;

    /// Starts the reveal; the banner opens it whenever it is shown.
    void OnEnable() override;
    void Open();

    // Scene configuration
    std::vector<engine::Handle<engine::Node>> target;

private:
    engine::Routine Reveal();
};

}  // namespace game
