#pragma once
// RenderBackend: what turns the engine's draw lists into pictures. The engine decides what each
// camera sees and in which order (culling, queues, sorting orders, distances); a back-end only
// draws the items it is given, in the order given. The engine owns one back-end: the null one
// headless, the GL one in the desktop program.
//
// Everything a back-end receives is borrowed for the duration of the call.

#include "engine/core/Math.h"
#include "engine/render/Layers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Renderer;
class RenderTexture;
enum class ShadowCasting : int;
enum class LightType : int;
enum class LightShadows : int;

enum class CameraClear : int { Skybox = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

/// The colours of a skybox clear: a vertical gradient from the top of the picture down to the horizon.
struct SkyGradient {
    Color top{1, 1, 1, 1};
    Color horizon{1, 1, 1, 1};
};

/// One sub-mesh of one renderer with its material.
struct DrawItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::size_t subMesh = 0;
    const Material* material = nullptr;
    Mat4 world{1.0f};
    int layer = 0;
    int queue = 0;  // resolved render queue, 0..5000
    int sortingOrder = 0;
    float distance = 0;             // sort distance: along the view for orthographic cameras, straight-line otherwise
    ShadowCasting shadowCasting{};  // ShadowsOnly items belong to the shadow pass only
    bool receiveShadows = true;
};

struct LightItem {
    const Light* light = nullptr;
    LightType type{};
    Color color{};
    float intensity = 1;
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // the light's forward axis
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows{};
    LayerMask cullingMask = AllLayers;  // lights only items whose layer is in it
};

/// A camera's draw items, in drawing order. Read-only and shared: a kept list goes to the back-end
/// (and into its copies of the view) without being copied.
class DrawItems {
public:
    DrawItems() = default;
    explicit DrawItems(std::shared_ptr<const std::vector<DrawItem>> shared) : list(std::move(shared)) {}

    std::size_t size() const { return list ? list->size() : 0; }
    bool empty() const { return size() == 0; }
    const DrawItem& operator[](std::size_t index) const { return (*list)[index]; }
    const DrawItem* begin() const { return list ? list->data() : nullptr; }
    const DrawItem* end() const { return list ? list->data() + list->size() : nullptr; }

private:
    std::shared_ptr<const std::vector<DrawItem>> list;
};

/// Everything one camera draws.
struct CameraView {
    const Camera* camera = nullptr;
    const RenderTexture* target = nullptr;  // nullptr: the screen
    int pixelWidth = 0;
    int pixelHeight = 0;
    /// World to camera space (x right, y up, z forward: the engine's left-handed axes).
    Mat4 view{1.0f};
    /// Camera space to OpenGL clip space (depth -1..1 from the near to the far plane).
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    bool orthographic = false;
    CameraClear clear = CameraClear::Skybox;
    Color background{0, 0, 0, 1};
    /// The skybox clear's colours; absent: the back-end's own sky.
    std::optional<SkyGradient> sky;
    /// Multiplies what the clear paints (the sky or the solid colour); white leaves it as it is.
    Color backgroundTint{1, 1, 1, 1};
    /// In drawing order: opaque queues first (queue, sorting order, near to far), then the
    /// transparent ones (sorting order, queue, far to near).
    DrawItems items;
    std::vector<LightItem> lights;
};

/// RGBA, 8 bits a channel, rows from the bottom up.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Start of the frame's render phase; the screen has this size in pixels.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    /// One camera, into its target or the screen. Called between BeginFrame and EndFrame for the
    /// frame's cameras (ascending depth), or on its own when a camera renders once (Camera::Render).
    virtual void DrawCamera(const CameraView& view) = 0;
    /// End of the render phase: present the picture.
    virtual void EndFrame() = 0;
    /// The pixels of a target (nullptr: the screen) as last drawn; nothing when the back-end
    /// cannot read them back.
    virtual std::optional<PixelBuffer> ReadPixels(const RenderTexture* /*target*/) { return std::nullopt; }
};

}  // namespace engine
