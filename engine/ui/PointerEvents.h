#pragma once
// Pointer events the event system sends to interface components, and the handler interfaces a
// component implements to receive them. Handlers are looked up from the element under the pointer
// towards the root; the first node with an active, enabled component implementing the interface
// receives the event (every such component on that node).

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace engine {

struct PointerEvent {
    int pointerId = -1;        // touch id, or -1 for the mouse
    Vec2 position{0.0f};       // screen pixels, origin bottom left
    Vec2 delta{0.0f};          // movement since the previous frame
    Vec2 pressPosition{0.0f};  // where the press began
    Handle<Node> pressedNode;  // topmost element under the press
    /// Set to false in OnInitializePotentialDrag to start dragging on the first movement.
    bool useDragThreshold = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

/// Sent at the press to the drag handler the press would drag, before any movement.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEvent& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

}  // namespace engine
