/*
 * Links the group to its node's RectTransform while enabled.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::OnEnable() { RectTransform::Of(node()).group = this; }

void CanvasGroup::OnDisable() {
    // Cleared only if it still names this group, so another group's link survives.
    if (RectTransform* rect = RectTransform::Find(node()); rect != nullptr && rect->group.Get() == this)
        rect->group.Reset();
}

}  // namespace engine
