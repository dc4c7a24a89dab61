/*
 * Computes an element's rectangle from its parent's and keeps the node at the pivot point. Absorb
 * takes in node moves made elsewhere by comparing the node with what PushIn last wrote. Setters
 * therefore absorb first, then store the value, then push through Changed; pushing without
 * absorbing would overwrite such a move. Placement notices queue the element with the interface
 * system for its layout pass.
 */
#include "engine/ui/RectTransform.h"

#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceSystem.h"

#include <cmath>
#include <typeinfo>

namespace engine {

namespace {
bool IsStretched(Vec2 min, Vec2 max) { return min.x != max.x || min.y != max.y; }
}  // namespace

RectTransform* RectTransform::Find(const Node& node) {
    // The engine links into one executable, so a type has one type_info object: comparing
    // addresses finds the rectangle without a dynamic cast per component.
    const std::size_t count = node.componentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = node.GetComponentAt(i);
        // The class is final, so an exact type match cannot miss a derived type.
        if (&typeid(component) == &typeid(RectTransform)) return static_cast<RectTransform*>(&component);
    }
    return node.GetComponent<RectTransform>();
}

RectTransform& RectTransform::Of(Node& node) {
    if (RectTransform* existing = Find(node)) return *existing;
    RectTransform& added = node.AddComponent<RectTransform>();
    // Nothing is absorbed from a node that had no rectangle: its local x and y are overwritten
    // with the place the default values give.
    added.Sync();
    return added;
}

RectTransform::RectTransform() {
    watchesPlacement = true;
    OnPlacementChanged();
}

void RectTransform::OnPlacementChanged() {
    ++detail::rectChanges;
    // Several moves while the element is queued add it only once, yet each raises the change count
    // above.
    if (std::exchange(queuedForLayout, true)) return;
    Engine::Current().ui().ElementMoved(*this);
}

void RectTransform::OnCreate() { Sync(); }

void RectTransform::OnEnable() { OnPlacementChanged(); }

// --- Values ---

void RectTransform::SetAnchorMin(Vec2 value) { SetAnchors(value, a1); }
void RectTransform::SetAnchorMax(Vec2 value) { SetAnchors(a0, value); }

bool RectTransform::InStep() const {
    const Node& self = node();
    return applied && self.parent() == appliedParent && Vec2(self.localPosition) == appliedLocal;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == a0 && max == a1 && InStep()) return;
    // Has to run before the anchors change, since taking over a new parent computes with the old
    // ones.
    Absorb();
    const bool sizeChanges = (max - min) != (a1 - a0);
    a0 = min;
    a1 = max;
    Changed(sizeChanges);
}

void RectTransform::SetPivot(Vec2 value) {
    if (value == pivotPoint && InStep()) return;
    Absorb();
    // A new pivot keeps the size but shifts the rectangle around the node's origin, so the
    // children need placing again.
    const bool changes = value != pivotPoint;
    pivotPoint = value;
    Changed(changes);
}

Vec2 RectTransform::anchoredPosition() const {
    Absorb();
    return position;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    // Equal values alone are not enough to return. If position is 0 and the node was moved by 5,
    // setting 0 must still put it back.
    if (value == position && InStep()) return;
    Absorb();
    position = value;
    Changed(false);
}

void RectTransform::SetSizeDelta(Vec2 value) {
    if (value == delta && InStep()) return;
    Absorb();
    const bool sizeChanges = value != delta;
    delta = value;
    Changed(sizeChanges);
}

// Position x 10, width delta 100 and pivot 0.5 give -40 here and 60 for offsetMax.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - delta * pivotPoint; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + delta * (Vec2(1.0f) - pivotPoint); }

void RectTransform::SetOffsetMin(Vec2 value) {
    // offsetMin() also absorbs, so delta and position can be changed directly below.
    const Vec2 shift = value - offsetMin();
    delta -= shift;
    // Raising the minimum from -40 to -20 cuts the width delta from 100 to 80 and moves position
    // from 10 to 20; the maximum stays 20 + 40 = 60.
    position += shift * (Vec2(1.0f) - pivotPoint);
    Changed(shift != Vec2(0.0f));
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 shift = value - offsetMax();
    delta += shift;
    position += shift * pivotPoint;
    Changed(shift != Vec2(0.0f));
}

Insets RectTransform::insets() const {
    const Vec2 low = offsetMin();
    const Vec2 high = offsetMax();
    return Insets{.left = low.x, .right = -high.x, .bottom = low.y, .top = -high.y};
}

void RectTransform::SetInsets(const Insets& value) {
    // The order of the two calls does not matter, as each keeps the opposite offset.
    SetOffsetMin(Vec2(value.left, value.bottom));
    SetOffsetMax(Vec2(-value.right, -value.top));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRect();
    Vec2 value = delta;
    // In a parent 400 wide, anchors 0.25 to 0.75 span 200, so a size of 300 needs a delta of 100.
    value[i] = size - parent.size()[i] * (a1[i] - a0[i]);
    SetSizeDelta(value);
}

// --- Geometry ---

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vec2 parentSize = parentRect.size();
    // Anchors 0 to 1 and delta -20 in a parent 400 wide give 380; with pivot 0.5 that runs from
    // -190 to 190. Position plays no part, because the pivot is the origin.
    const Vec2 size = (a1 - a0) * parentSize + delta;
    const Vec2 min = -pivotPoint * size;
    return Rect{min, min + size};
}

const RectTransform* RectTransform::ParentRectTransform() const {
    const Node* parent = node().parent();
    if (parent == nullptr) return nullptr;
    if (parent == cachedParentNode) {
        // Only a found rectangle is reused. A cached miss searches again, so one added to the
        // parent later is noticed.
        if (const RectTransform* known = cachedParent.Get()) return known;
    }
    RectTransform* found = Find(*parent);
    cachedParentNode = parent;
    cachedParent = found;
    return found;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parentRect = ParentRectTransform();
    return parentRect ? parentRect->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Vec2 RectTransform::PivotPointIn(const Rect& parentRect) const {
    const Vec2 anchorLow = parentRect.min + a0 * parentRect.size();
    const Vec2 anchorHigh = parentRect.min + a1 * parentRect.size();
    // For a parent from -200 to 200, anchors 0 to 1, pivot 0.5 and position 10, this is -200 + 200
    // + 10 = 10.
    return anchorLow + pivotPoint * (anchorHigh - anchorLow) + position;
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    const Rect r = rect();
    const Node& self = node();
    return {self.TransformPoint(Vec3(r.min.x, r.min.y, 0)), self.TransformPoint(Vec3(r.min.x, r.max.y, 0)),
            self.TransformPoint(Vec3(r.max.x, r.max.y, 0)), self.TransformPoint(Vec3(r.max.x, r.min.y, 0))};
}

Mat4 RectTransform::LocalToScreenMatrix() const {
    const Node* canvasNode = nullptr;
    const Canvas* canvas = Canvas::RootOf(node(), &canvasNode);
    Mat4 chain(1.0f);
    for (const Node* n = &node(); n != nullptr && n != canvasNode; n = n->parent()) {
        // Must come before the node's matrix is read, or a pending change would be left out of the
        // chain.
        if (const RectTransform* r = Find(*n)) r->Sync();
        chain = n->localMatrix() * chain;
    }
    if (canvas == nullptr) return chain;  // no canvas: world space stands in for the screen
    return canvas->ScreenMatrix() * chain;
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    const Mat4 m = LocalToScreenMatrix();
    // Elements turn only about the view axis, so the plane's mapping is the 2D affine part.
    const glm::mat2 linear{Vec2(m[0]), Vec2(m[1])};
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return std::nullopt;
    return glm::inverse(linear) * (screen - Vec2(m[3]));
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const { return Vec2(LocalToScreenMatrix() * Vec4(local, 0.0f, 1.0f)); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const std::optional<Vec2> local = ScreenToLocal(screen);
    return local && rect().Contains(*local);
}

// --- Keeping the node in step ---

void RectTransform::Absorb() const {
    // Before the first push there is no written place to compare with.
    if (!applied) return;
    const Node& self = node();
    const Vec2 local(self.localPosition);
    if (self.parent() == appliedParent) {
        // If 10 was written and the node is now at 25, the anchored position grows by 15.
        if (local != appliedLocal) position += local - appliedLocal;
    } else if (local != appliedLocal) {
        // Re-parented keeping the world placement: the anchored position follows the new place.
        position = local - (PivotPointIn(ParentRect()) - position);
    }
    // Recording the place here keeps the same move from being added twice.
    appliedLocal = local;
    appliedParent = self.parent();
}

void RectTransform::SyncIn(const Rect& parentRect) const {
    Absorb();
    PushIn(parentRect);
}

void RectTransform::Push() const { PushIn(ParentRect()); }

void RectTransform::PushIn(const Rect& parentRect) const {
    Node& self = node();
    const Vec2 local = PivotPointIn(parentRect);
    // The rectangle governs only x and y; z stays as the node has it.
    if (Vec2(self.localPosition) != local) self.localPosition = Vec3(local, self.localPosition.z);
    appliedLocal = local;
    appliedParent = self.parent();
    applied = true;
}

void RectTransform::Sync() const {
    Absorb();
    Push();
}

void RectTransform::Changed(bool ownSizeOrPivotChanged) {
    ++detail::rectChanges;
    Push();
    // A move alone leaves the children's local places valid, since they depend on this rectangle
    // relative to its pivot.
    if (ownSizeOrPivotChanged) PushChildren();
}

void RectTransform::PushChildren() const {
    const Node& self = node();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        const RectTransform* child = Find(self.GetChild(i));
        if (child == nullptr) continue;
        child->Sync();
        // A child with fixed anchors keeps its size whatever the parent's, so its own children
        // stay valid and the walk ends there.
        if (IsStretched(child->a0, child->a1)) child->PushChildren();
    }
}

}  // namespace engine
