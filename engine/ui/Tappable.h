#pragma once
// Tappable elements: the controls a player could tap right now (buttons, toggles, sliders that
// are shown, interactable and not covered at their centre), for scripted play and tools that tap
// controls by name rather than by position.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class InterfaceSystem;
class Node;

struct TappableElement {
    Handle<Node> node;  // the control's node
    Vec2 centre{0.0f};  // screen pixels; a press there reaches the control
    std::string text;   // the first text shown inside it, without markup; empty without one
};

/// Every tappable control, topmost first. A control counts when its node is active, it is
/// interactable, something of it is drawn with some opacity, its centre is on the screen, and the
/// topmost element at its centre is the control or lies inside it.
std::vector<TappableElement> FindTappable(const InterfaceSystem& ui);
/// The topmost control whose node name or shown text is `name`; nullptr-node element when none.
TappableElement FindTappable(const InterfaceSystem& ui, const std::string& name);

}  // namespace engine
