#pragma once
// DragUI: an interface element the player can pick up and move with a finger; it keeps the grip
// point under the finger instead of jumping its centre there.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <optional>

namespace game {

class DragUI : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;

    // State
    engine::Vec2 offset{0.0f};  // element position minus the grip point, in the parent's space

private:
    std::optional<engine::Vec2> PointInParent(engine::Vec2 screen) const;
};

}  // namespace game
