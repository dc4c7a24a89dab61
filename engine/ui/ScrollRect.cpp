/*
 * Moves a content rectangle behind a viewport by writing its anchored position. UpdateBounds
 * refreshes the shared view and bounds rectangles, and CalculateOffset works from them, so they
 * must be fresh whenever it runs. During a drag the pointer handlers place the content while the
 * late update estimates its speed; after release the late update spends that speed as coasting, or
 * springs the content back. The previous snapshot serves both that estimate and the change check
 * behind onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Rotation.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float PositionWriteThreshold = 0.01f;  // smaller moves of a normalised write are dropped
constexpr float EdgeTolerance = 0.001f;
constexpr float RestingSpeed = 1;  // below this the content stops

// How far the content may be pulled past an edge for a pointer pulling it `overStretch` past it.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result levels off towards viewSize as the pull grows. In a 200-unit view a pull of 100
    // gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / ((std::abs(overStretch) * 0.55f / viewSize) + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target; updates velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step that lands past the target is cut to it and the velocity drops to 0, so the spring
    // does not swing beyond the edge. The division needs a deltaTime above 0, which OnLateUpdate
    // checks.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

Rect BoundsOf(const std::array<Vec2, 4>& corners) {
    Rect r{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

}  // namespace

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return *v;
    return RectTransform::Of(node());
}

Rect ScrollRect::viewBounds() {
    UpdateBounds();
    return view;
}

Rect ScrollRect::contentBounds() {
    UpdateBounds();
    return bounds;
}

void ScrollRect::UpdateBounds() {
    const RectTransform& v = viewRect();
    v.Sync();
    view = v.rect();
    const RectTransform* c = content.Get();
    if (c == nullptr) {
        bounds = Rect{};
        return;
    }
    c->Sync();
    const Mat4 toView = glm::inverse(v.node().worldMatrix()) * c->node().worldMatrix();
    const Rect local = c->rect();
    auto map = [&](float x, float y) { return Vec2(toView * Vec4(x, y, 0, 1)); };
    // All four corners are mapped because a rotated content can have its extremes at any of them.
    Rect raw = BoundsOf({map(local.min.x, local.min.y), map(local.min.x, local.max.y), map(local.max.x, local.max.y),
                         map(local.max.x, local.min.y)});
    // Content smaller than the view is padded to the view's size, growing away from its pivot.
    Vec2 size = raw.size();
    Vec2 centre = raw.center();
    const Vec2 excess = view.size() - size;
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // With a view of 100, content spanning 40 to 100 and a pivot of 1, the excess of 40
            // moves the centre from 70 to 50. The padded bounds become 0 to 100, so the edge at
            // the pivot stays put.
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = view.size()[axis];
        }
    }
    bounds = Rect{centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes any gap between the view's edge and the content's after a
// move by delta. For a view of 0 to 100 and moved bounds of 20 to 220, x gets -20. If rounding
// shows a gap at both ends, the left edge wins on x and the top edge on y.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0.0f);
    if (movementType == ScrollMovement::Unrestricted) return offset;
    const Vec2 min = bounds.min + delta;
    const Vec2 max = bounds.max + delta;
    if (horizontal) {
        const float minOffset = view.min.x - min.x;
        const float maxOffset = view.max.x - max.x;
        if (minOffset < -EdgeTolerance)
            offset.x = minOffset;
        else if (maxOffset > EdgeTolerance)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = view.min.y - min.y;
        const float maxOffset = view.max.y - max.y;
        if (maxOffset > EdgeTolerance)
            offset.y = maxOffset;
        else if (minOffset < -EdgeTolerance)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const Vec2 now = c->anchoredPosition();
    // Disabled axes keep their present position here, which is what stops drags, coasting and the
    // spring on them. SetNormalizedPosition writes to the content directly and so is not held
    // back.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// --- Normalised positions ---

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = bounds.width() - view.width();
    if (hidden <= 0 || Approximately(bounds.width(), view.width())) return view.min.x > bounds.min.x ? 1.0f : 0.0f;
    return (view.min.x - bounds.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = bounds.height() - view.height();
    if (hidden <= 0 || Approximately(bounds.height(), view.height())) return view.min.y > bounds.min.y ? 1.0f : 0.0f;
    return (view.min.y - bounds.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    UpdateBounds();
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // With the view's minimum at 0, 200 units hidden and a value of 0.25, the content's minimum
    // must land at -50. The anchored position then shifts by the difference from the present
    // minimum.
    const float wantedMin = view.min[axis] - value * hidden;
    Vec2 position = c->anchoredPosition();
    const float target = position[axis] + wantedMin - bounds.min[axis];
    if (std::abs(position[axis] - target) > PositionWriteThreshold) {
        position[axis] = target;
        c->SetAnchoredPosition(position);
        // Leftover speed would carry the content away from the position just written.
        speed[axis] = 0;
        UpdateBounds();
    }
}

// --- Frame ---

void ScrollRect::OnEnable() {
    UpdateBounds();
    UpdatePrevious();
}

void ScrollRect::OnDisable() {
    dragging = false;
    speed = Vec2(0.0f);
}

void ScrollRect::UpdatePrevious() {
    previousPosition = content ? content->anchoredPosition() : Vec2(0.0f);
    previousView = view;
    previousBounds = bounds;
}

void ScrollRect::OnLateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    UpdateBounds();
    const float dt = Engine::Current().time().unscaledDeltaTime;
    Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (dt > 0) {
        if (!dragging && (offset != Vec2(0.0f) || speed != Vec2(0.0f))) {
            const Vec2 now = c->anchoredPosition();
            Vec2 position = now;
            for (int axis = 0; axis < 2; ++axis) {
                // An axis past its edge springs back even with inertia off; the other axis can
                // coast in the same frame.
                if (movementType == ScrollMovement::Elastic && offset[axis] != 0) {
                    float v = speed[axis];
                    position[axis] = SmoothDamp(now[axis], now[axis] + offset[axis], v, elasticity, dt);
                    if (std::abs(v) < RestingSpeed) v = 0;
                    speed[axis] = v;
                } else if (inertia) {
                    // Raising the rate to dt makes the slowdown independent of frame rate: at
                    // 0.135, a speed of 1000 is about 367 after half a second and 135 after a full
                    // one.
                    speed[axis] *= std::pow(decelerationRate, dt);
                    if (std::abs(speed[axis]) < RestingSpeed) speed[axis] = 0;
                    position[axis] += speed[axis] * dt;
                } else {
                    speed[axis] = 0;
                }
            }
            if (movementType == ScrollMovement::Clamped) {
                // The first offset was measured before this frame's coasting, so it is computed
                // again for the moved position.
                offset = CalculateOffset(position - now);
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging && inertia) {
            const Vec2 dragSpeed = (c->anchoredPosition() - previousPosition) / dt;
            // Blending smooths uneven pointer movement: a frame of 0.02 s takes a fifth of the new
            // speed, one of 0.1 s or longer takes all of it. Holding the pointer still before
            // release lets the speed fade.
            speed = glm::mix(speed, dragSpeed, std::min(1.0f, dt * 10));
        }
    }
    if (view != previousView || bounds != previousBounds || c->anchoredPosition() != previousPosition) {
        // The snapshot is taken before the handlers run, so content moved by a handler is noticed
        // in the next frame.
        UpdatePrevious();
        onValueChanged.Invoke(normalizedPosition());
    }
}

// --- Dragging ---

void ScrollRect::OnInitializePotentialDrag(PointerEvent& /*e*/) { speed = Vec2(0.0f); }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (c == nullptr || !isActiveAndEnabled()) return;
    const std::optional<Vec2> local = viewRect().ScreenToLocal(e.position);
    if (!local) return;
    UpdateBounds();
    pointerStart = *local;
    contentStart = c->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!dragging || c == nullptr || !isActiveAndEnabled()) return;
    const std::optional<Vec2> local = viewRect().ScreenToLocal(e.position);
    if (!local) return;
    UpdateBounds();
    // Measured from the start of the drag, not the last event, so a pointer dragged past an edge
    // must come back before the content follows again.
    Vec2 position = contentStart + (*local - pointerStart);
    const Vec2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == ScrollMovement::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

// The speed is kept, so the late update can coast from it.
void ScrollRect::OnEndDrag(const PointerEvent& /*e*/) { dragging = false; }

}  // namespace engine
