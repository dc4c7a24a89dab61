/*
 * Applies the configured order once, on creation; a node without a renderer is left alone.
 */
#include "game/ui/SortInOrder.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace game {

void SortInOrder::OnCreate() {
    if (auto* renderer = node().GetComponent<engine::Renderer>()) renderer->SetSortingOrder(order);
}

}  // namespace game
