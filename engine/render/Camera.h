#pragma once
// Camera: looks along its node's forward axis and draws the layers of its culling mask, in
// ascending depth among the cameras. It converts between screen pixels (origin bottom-left, z a
// distance in front of the camera in world units) and world points. The level camera is
// orthographic: orthographicSize is half the visible height and the visible half-width is
// size * aspect.

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Layers.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class RenderTexture;
class RenderWorld;

class Camera final : public Component {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    /// The first enabled camera tagged "MainCamera" on a node active in the hierarchy, searching
    /// the loaded scenes in load order, then the nodes kept across loads, depth-first; nullptr
    /// when there is none.
    static Camera* main();

    // Scene configuration
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height, world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // lower draws first
    LayerMask cullingMask = AllLayers;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0, 0, 0, 1};
    std::optional<SkyGradient> sky;    // the skybox clear's gradient; absent: the back-end's own sky
    Color backgroundTint{1, 1, 1, 1};  // multiplies what the clear paints: the player's background brightness
    std::shared_ptr<RenderTexture> targetTexture;  // nullptr: the screen; shared with whoever shows the picture

    /// Size of what the camera draws into: its target texture, else the screen (at least 1).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// Screen pixels with z = distance in front of the camera to a world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// World point to screen pixels, z = distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the near plane through a screen point (z is ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }

    /// World to camera space (x right, y up, z forward); the node's scale is ignored.
    Mat4 viewMatrix() const;
    /// Camera space to OpenGL clip space.
    Mat4 projectionMatrix() const;

    /// Draws this camera once, now, through the engine's back-end, into its target when it has one.
    void Render();

private:
    friend class ComponentRegistry<Camera>;
    friend class RenderWorld;

    /// Camera-space x and y extent per unit of depth (perspective) or in total (orthographic).
    Vec2 HalfExtents(float distance) const;

    RenderWorld* world;
    std::size_t registrySlot = 0;
    /// The drawing order of the camera's last draw list (indices into the items as gathered, in
    /// renderer creation order); kept while it still sorts the items.
    mutable std::vector<uint32_t> drawOrder;
    // The last draw list, and what it was made from: the count of draw-input changes and the
    // camera's own place and culling. While they hold, the list is handed out again as it is.
    struct KeptList {
        std::shared_ptr<std::vector<DrawItem>> items;
        std::shared_ptr<std::vector<DrawItem>> spare;  // the list before, reused once the back-end lets go
        uint64_t changes = 0;
        Vec3 position{0.0f};
        Vec3 forward{0.0f};
        bool orthographic = false;
        LayerMask cullingMask = 0;
        // The renderers on the layers the camera sees, in creation order, and what they were
        // picked from: the registry's joins and leaves, the nodes' layer changes and the mask.
        // A camera that sees one layer of a few renderers does not walk every renderer.
        std::vector<Renderer*> candidates;
        uint64_t candidatesMembership = 0;
        uint64_t candidatesLayers = 0;
        LayerMask candidatesMask = 0;
        bool candidatesPicked = false;
    };
    mutable KeptList kept;
};

}  // namespace engine
