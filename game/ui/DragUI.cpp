/*
 * Moves an element with the pointer by keeping its distance from the grip point, measured in the
 * parent's space. Without a parent, nothing moves.
 */
#include "game/ui/DragUI.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace game {

std::optional<engine::Vec2> DragUI::PointInParent(engine::Vec2 screen) const {
    engine::Node* holder = node().parent();
    if (holder == nullptr) return std::nullopt;
    return engine::RectTransform::Of(*holder).ScreenToLocal(screen);
}

void DragUI::OnBeginDrag(const engine::PointerEvent& e) {
    // An element at (100, 50) gripped at (90, 45) keeps (10, 5); dragged to (200, 45), it lands at
    // (210, 50).
    if (const std::optional<engine::Vec2> grip = PointInParent(e.position))
        offset = engine::RectTransform::Of(node()).anchoredPosition() - *grip;
}

void DragUI::OnDrag(const engine::PointerEvent& e) {
    if (const std::optional<engine::Vec2> grip = PointInParent(e.position))
        engine::RectTransform::Of(node()).SetAnchoredPosition(*grip + offset);
}

}  // namespace game
