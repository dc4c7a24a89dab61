#pragma once
// Active: shows its node at once, or hides it after a pause (a hint that lingers, then goes).

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class Active : public engine::Component {
public:
    /// Shows the node and cancels a pending hide.
    void Enable();
    /// Hides the node after `seconds`.
    void Disable(float seconds);

private:
    engine::Tween pendingHide;
};

}  // namespace game
