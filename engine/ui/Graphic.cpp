#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::OnCreate() { RectTransform::Of(node()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(node()); }

}  // namespace engine
