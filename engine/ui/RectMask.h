#pragma once
// RectMask: clips its node's subtree to its rectangle, for drawing and for presses: an element
// scrolled out of a masked viewport is neither drawn nor pressable.

#include "engine/scene/Component.h"

namespace engine {

class RectMask final : public Component {
public:
    void OnEnable() override;
    Component* CloneInto(Node& target) const override;
    void OnDisable() override;
};

}  // namespace engine
