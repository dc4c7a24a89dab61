#pragma once
// Slider: a value between minValue and maxValue (whole numbers optionally) that the player sets by
// pressing or dragging along the slider. Setting the value clamps it (and rounds it for whole
// numbers); only a change of the stored value notifies, and SetValueWithoutNotify never does. The
// fill and handle rectangles, when given, follow the value through their anchors.

#include "engine/core/Handle.h"
#include "engine/ui/InterfaceEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float value() const { return current; }
    void SetValue(float newValue) { Set(newValue, true); }
    void SetValueWithoutNotify(float newValue) { Set(newValue, false); }
    /// The value as a fraction of [minValue, maxValue].
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnInitializePotentialDrag(PointerEvent& e) override;

    InterfaceEvent<float> onValueChanged;

    // Scene configuration
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;    // stretched from the start to the value
    Handle<RectTransform> handleRect;  // placed at the value; its parent is the track

private:
    void Set(float newValue, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float current = 0;
};

}  // namespace engine
