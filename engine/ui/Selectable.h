#pragma once
// Selectable: the base of controls the player presses (buttons, toggles, sliders). A control that
// is not interactable, or sits under a canvas group that is not, ignores the player but still
// blocks presses to what lies behind it; code can still change its value.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    /// Own flag and every canvas group above it (up to one that ignores its parents).
    bool IsInteractable() const;
    /// Held down by a pointer that went down on it and has not yet been released or dragged away.
    bool isPressed() const { return pressed; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    // Scene configuration
    bool interactable = true;

private:
    bool pressed = false;
};

}  // namespace engine
