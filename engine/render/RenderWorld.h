#pragma once
// RenderWorld: the render state of one engine: the layer names, the cameras, renderers and
// lights that exist, and the frame's render phase, which works out each camera's draw list and
// hands it to the back-end. Owned by the Engine; components register themselves.

#include "engine/input/Input.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Layers.h"
#include "engine/render/RenderBackend.h"

#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

class RenderWorld {
public:
    explicit RenderWorld(const ScreenInfo& screenInfo) : screenState(screenInfo) {}
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    LayerTable& layers() { return layerTable; }
    const ScreenInfo& screen() const { return screenState; }
    ComponentRegistry<Camera>& cameras() { return cameraList; }
    ComponentRegistry<Renderer>& renderers() { return rendererList; }
    ComponentRegistry<Light>& lights() { return lightList; }

    /// The back-end the frames go to; the engine sets it and keeps it alive.
    void UseBackend(RenderBackend& target) { backend = &target; }

    /// The frame's render phase: every enabled camera on an active node, in ascending depth
    /// (creation order among equal depths), between the back-end's BeginFrame and EndFrame.
    void RenderFrame();
    /// One camera, now, outside the frame.
    void RenderCamera(const Camera& camera);
    /// What the camera draws: enabled renderers on active nodes whose layer is in its culling
    /// mask, one item per sub-mesh that has a material, in drawing order; the enabled lights.
    void BuildView(const Camera& camera, CameraView& view);

private:
    /// The camera's draw items in drawing order, worked out afresh.
    void GatherItems(const Camera& camera, const CameraView& view, std::vector<DrawItem>& items);

    const ScreenInfo& screenState;
    LayerTable layerTable;
    ComponentRegistry<Camera> cameraList;
    ComponentRegistry<Renderer> rendererList;
    ComponentRegistry<Light> lightList;
    RenderBackend* backend = nullptr;
    std::vector<Camera*> frameCameras;  // reused from frame to frame
    std::vector<CameraView> frameViews;
    std::vector<DrawItem> gathered;  // a camera's items in renderer creation order, reused
};

}  // namespace engine
