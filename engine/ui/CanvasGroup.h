#pragma once
// CanvasGroup: settings shared by a whole subtree of interface elements: an opacity multiplied into
// every graphic below, whether the controls below take input, and whether the graphics below can
// be hit by presses at all. A group with ignoreParentGroups starts a fresh chain.

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    void OnEnable() override;
    Component* CloneInto(Node& target) const override;
    void OnDisable() override;

    // Scene configuration
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
