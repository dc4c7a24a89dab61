#pragma once
// RectTransform: the rectangle of an interface element, placed relative to its parent element's
// rectangle by anchors (fractions of the parent), a pivot (fraction of its own rectangle), the
// anchored position (the pivot's offset from the point it picks inside the anchors) and the size
// delta (own size minus the anchors' span). It keeps its node's local x and y in step: the node sits
// at the pivot. Moving the node directly (a tween on the node, a drag in world space) is taken over
// as a change of the anchored position.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

class CanvasGroup;
class Graphic;
class Node;
class RectMask;

/// Distances of an element's edges from its anchor rectangle's edges, positive inwards.
struct Insets {
    float left = 0, right = 0, bottom = 0, top = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

enum class Axis : int { Horizontal = 0, Vertical = 1 };

namespace detail {
inline uint64_t rectChanges = 0;
}  // namespace detail

/// The count of changes to interface rectangles: values set, nodes moved behind a rectangle's
/// back, rectangles switched on. With HierarchyChanges() it tells the layout pass whether a row's
/// children can have changed since it was last laid out.
inline uint64_t RectChanges() { return detail::rectChanges; }

class RectTransform final : public Component {
public:
    /// The node's rectangle, added (centred anchors and pivot, size 100 x 100) when it has none.
    static RectTransform& Of(Node& node);
    /// The node's rectangle or nullptr; cheaper than GetComponent for the per-frame passes.
    static RectTransform* Find(const Node& node);

    RectTransform();

    void OnCreate() override;
    /// Switched on or its node activated: the next layout pass syncs it.
    void OnEnable() override;
    Component* CloneInto(Node& target) const override;

    Vec2 anchorMin() const { return a0; }
    Vec2 anchorMax() const { return a1; }
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivotPoint; }
    void SetPivot(Vec2 value);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    Vec2 sizeDelta() const { return delta; }
    void SetSizeDelta(Vec2 value);

    /// Own lower-left corner minus the anchor rectangle's; setting it keeps offsetMax.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 value);
    /// Own upper-right corner minus the anchor rectangle's; setting it keeps offsetMin.
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 value);
    /// left = offsetMin.x, bottom = offsetMin.y, right = -offsetMax.x, top = -offsetMax.y.
    Insets insets() const;
    void SetInsets(const Insets& value);
    /// Makes the own size on one axis equal to size, whatever the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Own rectangle in the node's local space (the pivot is the origin).
    Rect rect() const;
    /// The rectangle this one would have inside a parent rectangle (in the parent's local space).
    Rect RectIn(const Rect& parentRect) const;
    /// The parent element's rectangle; an empty rectangle at the origin under a node without one.
    Rect ParentRect() const;
    /// Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> GetWorldCorners() const;

    /// Matrix from the element's local space to screen pixels, through its canvas.
    Mat4 LocalToScreenMatrix() const;
    /// The screen point on the element's plane in its local space; empty when the element is
    /// collapsed to a line or a point.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    Vec2 LocalToScreen(Vec2 local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    /// Takes over moves of the node made behind the rectangle's back and writes the node's local
    /// position from the rectangle. The interface layout pass calls it for every element.
    void Sync() const;

    // The node's enabled interface parts, kept up to date by the parts as they are enabled and
    // disabled; graphics in the order they were enabled.
    const std::vector<Handle<Graphic>>& enabledGraphics() const { return graphics; }
    CanvasGroup* enabledGroup() const { return group.Get(); }
    RectMask* enabledMask() const { return mask.Get(); }

protected:
    /// The node moved (or changed parent): the next layout pass takes it over.
    void OnPlacementChanged() override;

private:
    friend class CanvasGroup;
    friend class Graphic;
    friend class InterfaceSystem;
    friend class RectMask;

    const RectTransform* ParentRectTransform() const;
    /// Sync with the parent's rectangle already known (the layout pass walks top-down).
    void SyncIn(const Rect& parentRect) const;
    /// Nothing to take over and nothing to write: the node is where the rectangle last put it.
    bool InStep() const;
    void Changed(bool ownSizeOrPivotChanged);
    void PushChildren() const;
    void Absorb() const;
    void Push() const;
    void PushIn(const Rect& parentRect) const;
    Vec2 PivotPointIn(const Rect& parentRect) const;

    Vec2 a0{0.5f}, a1{0.5f};
    Vec2 pivotPoint{0.5f};
    Vec2 delta{100.0f};
    mutable Vec2 position{0.0f};      // anchored position
    mutable Vec2 appliedLocal{0.0f};  // node local x, y as last written
    mutable const Node* appliedParent = nullptr;
    mutable bool applied = false;
    mutable const Node* cachedParentNode = nullptr;
    mutable Handle<RectTransform> cachedParent;
    bool queuedForLayout = false;
    std::vector<Handle<Graphic>> graphics;
    Handle<CanvasGroup> group;
    Handle<RectMask> mask;
};

}  // namespace engine
