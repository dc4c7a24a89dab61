#pragma once
// ScaleTransition: the pop a panel makes when it opens (a swell from 1.2 down to its size) and the
// shrink to nothing when it closes. Dialogs and transition panels share it.

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class Node;
}

namespace game {

class ScaleTransition {
public:
    static constexpr float OpenScale = 1.2f;

    /// Sets the node's scale to 1.2 and animates it to 1 over `duration` seconds, then runs `done`.
    static engine::Tween Open(engine::Node& node, float duration, std::function<void()> done = {},
                              engine::Ease ease = engine::Ease::OutQuad);
    /// Animates the node's scale to 0 over `duration` seconds, then runs `done`.
    static engine::Tween Close(engine::Node& node, float duration, std::function<void()> done = {},
                               engine::Ease ease = engine::Ease::OutQuad);
};

}  // namespace game
