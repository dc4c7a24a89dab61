#pragma once
// SequenceAnimation: a staged entrance. Each step's element starts shifted from its place and
// slides home, one after another, every time the node is shown; hiding puts everything home.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Node;
}

namespace game {

class SequenceAnimation : public engine::Component {
public:
    struct Step {
        engine::Vec2 from{0.0f};  // offset from the element's place it starts at
        engine::Vec2 to{0.0f};    // its place (local position), taken when the node is shown
        float duration = 0.3f;    // seconds of its slide
        engine::Handle<engine::Node> target;
    };

    void OnEnable() override;
    void OnDisable() override;

    // Scene configuration
    float delay = 0.0f;  // seconds before the first slide
    std::vector<Step> customSequence;

private:
    engine::Sequence playing;
};

}  // namespace game
