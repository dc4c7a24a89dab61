/*
 * Turns pointer positions into a stored value and the value into anchors for the fill and handle.
 * Presses and drags pass through SetFromPointer and SetNormalizedValue to Set, which clamps,
 * redraws and notifies in that order, so handlers see the new value already shown.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int AxisOf(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool IsReversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}
}  // namespace

float Slider::Clamped(float v) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN is replaced by the low limit, since clamping would let it through. Sorting the limits
    // first lets minValue exceed maxValue.
    float result = std::isnan(v) ? low : std::clamp(v, low, high);
    if (wholeNumbers) result = std::round(result);
    return result;
}

void Slider::Set(float newValue, bool notify) {
    const float clamped = Clamped(newValue);
    if (clamped == current) return;
    current = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(current);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (minValue == maxValue) return 0;
    return std::clamp((current - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    // The limits are plain fields that may have changed since the value was stored; this
    // correction does not notify.
    current = Clamped(current);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const float n = normalizedValue();
    // A reversed slider at 0.3 puts the handle at 0.7 and stretches the fill from 0.7 to 1.
    const float at = IsReversed(direction) ? 1 - n : n;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 low(0.0f), high(1.0f);
        if (IsReversed(direction))
            low[axis] = at;
        else
            high[axis] = at;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 low(0.0f), high(1.0f);
        low[axis] = high[axis] = at;
        handle->SetAnchors(low, high);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the handle's parent, else the fill's parent, else the slider itself.
    const RectTransform* track = nullptr;
    for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (part != nullptr && part->node().parent() != nullptr) {
            track = part->node().parent()->GetComponent<RectTransform>();
            if (track != nullptr) break;
        }
    }
    if (track == nullptr) track = &RectTransform::Of(node());
    const std::optional<Vec2> local = track->ScreenToLocal(screen);
    if (!local) return;
    const int axis = AxisOf(direction);
    const Rect r = track->rect();
    // A track without length has no fraction to read, so the value stays as it is.
    if (r.size()[axis] <= 0) return;
    const float fraction = std::clamp(((*local)[axis] - r.min[axis]) / r.size()[axis], 0.0f, 1.0f);
    // Undoes the mirroring in UpdateVisuals, so the handle lands under the pointer.
    SetNormalizedValue(IsReversed(direction) ? 1 - fraction : fraction);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base class records the press, which this override would otherwise lose.
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

// Dragging starts without the threshold, so small adjustments take effect.
void Slider::OnInitializePotentialDrag(PointerEvent& e) { e.useDragThreshold = false; }

}  // namespace engine
