/*
 * Decides whether a control answers the player and tracks whether it is held; releasing or
 * disabling clears the hold.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Node* n = &node(); n != nullptr; n = n->parent()) {
        const CanvasGroup* group = n->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->enabled()) continue;
        // Checked before ignoreParentGroups, so a group that shuts out its parents can still block
        // its own controls.
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEvent& /*e*/) {
    if (IsInteractable()) pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent& /*e*/) { pressed = false; }

void Selectable::OnDisable() { pressed = false; }

}  // namespace engine
