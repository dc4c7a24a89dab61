#pragma once
// CustomToggle: a press that flips something on and off, such as a drop-down panel under a button.
// It shows or hides its target (popping it open along a curve), tints its own image while the
// target is out, and tells the scene which way it flipped.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Curve.h"
#include "engine/ui/InterfaceEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

class CustomToggle : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float OpenFromScale = 0.5f;
    static constexpr float OpenSeconds = 0.2f;

    void OnPointerClick(const engine::PointerEvent& e) override;
    /// What a press does, for code that flips the toggle itself.
    void Flip();

    // Scene configuration
    engine::Handle<engine::Node> target;
    bool targetAnimation = false;
    engine::Curve curve{{0, 0, 1, 1}, {1, 1, 1, 1}};  // straight from 0.5 to 1 unless a designer bends it
    engine::Handle<engine::Image> toggleImage;
    engine::Color disableColor{0.6f, 0.6f, 0.6f, 1.0f};
    bool isOn = false;
    engine::InterfaceEvent<> onEvent;
    engine::InterfaceEvent<> offEvent;
    bool disableAnimation = false;
};

}  // namespace game
