#pragma once
// Canvas: the root of a tree of interface elements. It decides how canvas units map to screen
// pixels (through a CanvasScaler on the same node, if any) and, for the screen overlay, places its
// node so that an element's world position is its screen position in pixels. Canvases register
// with the interface system while enabled; a canvas inside another canvas is part of the outer
// one's tree and has no say of its own.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;

enum class CanvasRenderMode : int {
    ScreenOverlay = 0,  // drawn over everything; world position = screen pixels
    ScreenCamera = 1,   // a plane in front of a camera, sized to its view
    World = 2,          // a rectangle placed in the scene like any node
};

class Canvas final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Canvas units to screen pixels, as applied at the last layout pass.
    float scaleFactor() const { return appliedScale; }
    /// Sizes the canvas to the screen and applies the scaler's factor; the layout pass calls it.
    void ApplyScaling();
    /// Matrix from the canvas node's local space to screen pixels. A world canvas is seen as if its
    /// world units were pixels (there is no camera to look through it).
    Mat4 ScreenMatrix() const;
    bool IsRootCanvas() const;
    /// The outermost enabled canvas at or above the node, or nullptr; canvasNode receives its node.
    static const Canvas* RootOf(const Node& node, const Node** canvasNode = nullptr);

    // Scene configuration
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
    int sortingOrder = 0;       // higher draws on top and is hit first
    float planeDistance = 100;  // screen camera: distance of the plane in front of the camera

private:
    float appliedScale = 1;
};

}  // namespace engine
