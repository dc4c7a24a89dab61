/*
 * Keeps a graphic listed on its node's RectTransform while it is enabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

void Graphic::OnCreate() { RectTransform::Of(node()); }

void Graphic::OnEnable() { RectTransform::Of(node()).graphics.emplace_back(this); }

void Graphic::OnDisable() {
    // Also sweeps out handles whose graphic no longer exists.
    if (RectTransform* rect = RectTransform::Find(node()))
        std::erase_if(rect->graphics, [this](const Handle<Graphic>& h) { return !h || h.Get() == this; });
}

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(node()); }

}  // namespace engine
