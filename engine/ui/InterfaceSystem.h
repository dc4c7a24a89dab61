#pragma once
// InterfaceSystem: the interface side of one engine, owned by the Engine. It knows the enabled
// canvases and content rows, finds the elements under a screen point (topmost first), turns the
// frame's touches and mouse into pointer events for interface components (frame phase 5) and lays
// the interface out (frame phase 11). It also answers the input's "over the interface" test, which
// the gestures use to leave out fingers that began on a button or the tray.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

#include <array>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class HorizontalRow;
class InputState;
class Node;
class RectTransform;

/// One graphic under a screen point.
struct InterfaceHit {
    Graphic* graphic = nullptr;
    Node* node = nullptr;
    const Canvas* canvas = nullptr;
};

/// One graphic to draw, in draw order, with everything a back-end needs to place and clip it.
struct InterfaceDrawItem {
    const Graphic* graphic = nullptr;
    std::array<Vec2, 4> corners{};  // screen pixels: bottom left, top left, top right, bottom right
    Color color;                    // the graphic's colour with the groups' opacity applied
    bool clipped = false;           // inside a mask: draw only within clip
    Rect clip;                      // screen pixels
    bool culled = false;            // entirely masked away
};

class InterfaceSystem {
public:
    explicit InterfaceSystem(InputState& inputState);
    ~InterfaceSystem();
    InterfaceSystem(const InterfaceSystem&) = delete;
    InterfaceSystem& operator=(const InterfaceSystem&) = delete;

    // --- Registration (canvases and rows do it while enabled) ---
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddRow(HorizontalRow& row);
    void RemoveRow(HorizontalRow& row);
    /// The element's node moved, changed parent or is new: the next layout pass syncs it.
    void ElementMoved(RectTransform& element);

    // --- Queries ---
    /// Every pressable graphic under the point, topmost first: overlay canvases above the others,
    /// then higher sorting order, then later in draw order (later sibling, deeper child).
    std::vector<InterfaceHit> Raycast(Vec2 screen) const;
    /// The node of the topmost pressable graphic under the point, or nullptr.
    Node* TopmostAt(Vec2 screen) const;
    /// Whether the pointer is over an element: -1 is the primary pointer (the primary touch, or the
    /// mouse when no touch leads), any other id names a touch.
    bool IsPointerOverInterface(int pointerId = -1) const;
    /// Appends every drawn graphic, back to front.
    void CollectDrawList(std::vector<InterfaceDrawItem>& items) const;

    /// How far (pixels) a pointer must move from its press before a drag begins.
    float dragThreshold = 10;

    // --- Frame phases ---
    void DispatchPointerEvents();
    void RebuildLayout();

private:
    struct Pointer {
        int id = 0;
        Vec2 position{0.0f};
        Vec2 pressPosition{0.0f};
        Handle<Node> pressedNode;  // topmost element under the press
        Handle<Node> pressTarget;  // got pointer-down (or would get the click)
        Handle<Node> dragTarget;   // would get the drag
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
    };

    std::vector<Canvas*> OrderedCanvases() const;
    void ProcessPointer(int id, Vec2 position, bool pressed, bool released, bool cancelled);
    void Press(Pointer& pointer);
    void Move(Pointer& pointer, Vec2 delta);
    void Release(Pointer& pointer, bool cancelled);
    PointerEvent EventOf(const Pointer& pointer, Vec2 delta) const;
    /// Brings the moved elements in step with their rectangles.
    void SyncMovedElements();
    /// Keeps the node positions of a canvas tree in step with their rectangles, top-down.
    static void SyncTree(const Node& node, const Rect& parentRect);

    InputState& input;
    std::vector<Handle<Canvas>> canvases;  // in the order they were enabled
    std::vector<Handle<HorizontalRow>> rows;
    std::vector<Handle<Canvas>> newCanvases;           // switched on since the last layout pass
    std::vector<Handle<RectTransform>> movedElements;  // nodes moved since the last layout pass
    std::vector<Pointer> pointers;
};

}  // namespace engine
