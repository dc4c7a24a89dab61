/*
 * Enters the mask in its node's rectangle, and on disabling removes it unless another mask has
 * replaced it.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::OnEnable() { RectTransform::Of(node()).mask = this; }

void RectMask::OnDisable() {
    if (RectTransform* rect = RectTransform::Find(node()); rect != nullptr && rect->mask.Get() == this)
        rect->mask.Reset();
}

}  // namespace engine
