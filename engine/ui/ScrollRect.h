#pragma once
// ScrollRect: a viewport the player drags a content rectangle in (the tray's tabs, lists). The
// content follows the pointer from where the drag began, on each enabled axis; after release it
// coasts with decelerating inertia and, for elastic movement, springs back when pulled past an
// edge. Turning an axis off stops the player's drags (and the spring) on that axis but not code:
// normalised positions can still be written. onValueChanged reports the normalised position
// whenever the content moved, checked once a frame in the late update.
//
// Normalised positions compare the content's bounds C with the viewport's V in the viewport's space,
// with C padded to at least V's size on the side away from the content's pivot: reading gives
// (V.min - C.min) / (C.size - V.size), or, when the content is not larger, 1 if V.min > C.min else 0;
// writing v moves the content so that C.min = V.min - v * (C.size - V.size), unless that is a move
// of 0.01 units or less. On y, 0 is the bottom.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/InterfaceEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

enum class ScrollMovement : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    Vec2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

    /// Content units per second.
    Vec2 velocity() const { return speed; }
    void SetVelocity(Vec2 value) { speed = value; }
    void StopMovement() { speed = Vec2(0.0f); }
    bool isDragging() const { return dragging; }

    /// The viewport, or the scroll view's own rectangle without one.
    RectTransform& viewRect() const;
    /// The viewport's rectangle and the (padded) content bounds, both in the viewport's space.
    Rect viewBounds();
    Rect contentBounds();

    void OnEnable() override;
    Component* CloneInto(Node& target) const override;
    void RemapReferences(const CloneMap& map) override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnInitializePotentialDrag(PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    InterfaceEvent<Vec2> onValueChanged;

    // Scene configuration
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to pull the content back
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second

private:
    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void UpdatePrevious();

    Rect view;
    Rect bounds;
    Rect previousView;
    Rect previousBounds;
    Vec2 previousPosition{0.0f};
    Vec2 speed{0.0f};
    Vec2 pointerStart{0.0f};
    Vec2 contentStart{0.0f};
    bool dragging = false;
};

}  // namespace engine
