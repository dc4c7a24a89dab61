#pragma once
// GlRenderBackend: the engine's render back-end on OpenGL ES 3.0. It draws each camera's list in
// the order the engine gives (opaque items of one queue are grouped by look, since the depth
// buffer makes their order moot), with one instanced draw per run of items that share a mesh,
// shader and texture. Surfaces are flat shaded: a warm key light and a fill (the scene's two
// strongest directional lights, or a key of our own), a sky-and-ground ambient, up to four point
// or spot lights, emission added on top, and a soft contact shade on the ground
// around the building. The screen is a picture of its own, copied to the window by the presenter,
// so it can be read back at any time.
//
// The interface is drawn once a frame onto the screen, above the cameras that paint the scene and
// below the overlay cameras: it goes in just before the first screen camera that clears only
// depth (or nothing) after a camera that painted the screen, or at the end of the frame. That is
// how the tray's 3D copies, drawn by such a camera, stand inside the tray's cards. What the
// interface puts above them (a locked card's veil) is drawn at the end of the frame.
//
// A 3D item that stands inside an interface element (its node is below the element's and its
// origin lies within the element's rectangle on the screen) is clipped by the element's masks,
// as the element's own pictures are: a copy at rest in a card of a scrolled list shows only
// within the list. Once it is carried out of its element it is drawn whole.
//
// Needs a current GL ES 3 context for its whole life.

#include "app/gl/FrameTarget.h"
#include "app/gl/MeshCache.h"
#include "app/gl/ShaderProgram.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture;
}

namespace app::gl {

struct FrameStats {
    int cameras = 0;
    int items = 0;      // draw items the cameras handed over
    int drawCalls = 0;  // scene, sky and interface draws together
    int interfaceDrawCalls = 0;
    long long triangles = 0;
};

/// The colours of the scene's light and background.
struct Look {
    engine::Color skyTop{0.749f, 0.890f, 0.961f, 1};      // #BFE3F5
    engine::Color skyHorizon{1.000f, 0.957f, 0.878f, 1};  // #FFF4E0
    engine::Color skyAmbient{0.60f, 0.64f, 0.70f, 1};
    engine::Color groundAmbient{0.48f, 0.45f, 0.42f, 1};
    /// Used when no directional light reaches a layer: warm, from the upper left in front of the
    /// camera (camera space: x right, y up, z forward).
    engine::Color keyColor{0.50f, 0.44f, 0.36f, 1};
    engine::Vec3 keyFromCamera{-0.30f, 0.65f, -0.70f};
    /// The scene's own directional lights are warmed by this.
    engine::Color sceneLightTint{1.0f, 0.92f, 0.80f, 1};
    float contactShade = 0.40f;  // darkening of the ground right by the building, 0..1
};

/// Where in the frame an overlay pass draws: beneath the overlay cameras (the interface, under the
/// tray's 3D copies), or above everything at the end of the frame.
enum class OverlayLayer : int { BeneathOverlayCameras = 0, AboveEverything = 1 };

/// Something drawn over the scene (the interface) onto the bound screen target: once a frame in
/// each layer, beneath first.
class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    virtual void Draw(int screenWidth, int screenHeight, FrameStats& stats, OverlayLayer layer) = 0;
};

class GlRenderBackend final : public engine::RenderBackend {
public:
    struct Creation {
        std::unique_ptr<GlRenderBackend> backend;
        std::string error;  // empty when backend is set
    };
    /// Builds the shaders; an error text when the context cannot run them.
    [[nodiscard]] static Creation Create(Look look = {});
    ~GlRenderBackend() override;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const engine::CameraView& view) override;
    void EndFrame() override;
    std::optional<engine::PixelBuffer> ReadPixels(const engine::RenderTexture* target) override;

    /// The interface pass (nullptr: none); it must outlive its use.
    void SetOverlay(OverlayPass* pass) { overlay = pass; }
    /// Shows the finished screen picture (copies it to the window); called at the end of a frame.
    void SetPresenter(std::function<void(const FrameTarget& screen)> present) { presenter = std::move(present); }
    /// The GL texture that shows an engine texture: a render texture's last picture, or the pixels
    /// of a plain texture uploaded once; 0 when there is nothing to show.
    GLuint TextureFor(const engine::Texture& texture);
    /// The GL texture of a render texture whose name is `textureName`, drawn so far; 0 when none.
    GLuint RenderTextureNamed(std::string_view textureName) const;

    const FrameStats& lastFrame() const { return finished; }
    const FrameTarget& screen() const { return screenTarget; }
    Look look;

private:
    struct Programs;
    struct Instance;
    struct Batch;
    struct TargetEntry {
        std::shared_ptr<engine::detail::Life> life;
        const engine::RenderTexture* texture = nullptr;
        std::unique_ptr<FrameTarget> target;
    };
    struct TextureEntry {
        std::shared_ptr<engine::detail::Life> life;
        GLuint id = 0;
    };

    GlRenderBackend() = default;
    FrameTarget& TargetOf(const engine::RenderTexture& texture);
    /// Paints the sky over the bound target: the view's own gradient and tint, else the look's.
    void PaintSky(const engine::CameraView* view = nullptr);
    void Clear(const engine::CameraView& view);
    void BuildBatches(const engine::CameraView& view);
    void DrawBatches(const engine::CameraView& view);
    /// Whether the view draws the contact shade: a camera that paints a whole scene onto the screen.
    bool ShadesItsGround(const engine::CameraView& view) const;
    /// What of the view stands on the ground and shades it (shade.picked, low, high, ground).
    void PickGroundCasters(const engine::CameraView& view);
    /// The ground shade of the picked casters, finished in shade.coverage; false when nothing
    /// shades the ground.
    bool DrawGroundShade(const engine::CameraView& view);
    /// One instanced draw of a sub-mesh; the instances are in the bound instance buffer.
    void DrawInstanced(const engine::Mesh& mesh, std::size_t subMesh, std::size_t firstInstance,
                       std::size_t instanceCount);
    void DrawOverlayOnce();
    /// The screen rectangle the item is clipped to, in pixels (x, y, width, height); empty when
    /// it is drawn whole.
    std::optional<std::array<int, 4>> ClipOf(const engine::DrawItem& item, const engine::CameraView& view) const;
    void ReleaseFreed();

    std::unique_ptr<Programs> programs;
    MeshCache meshes;
    FrameTarget screenTarget;
    std::vector<TargetEntry> targets;
    std::unordered_map<const engine::Texture*, TextureEntry> textures;
    GLuint whiteTexture = 0;
    GLuint instanceBuffer = 0;
    GLuint emptyVertexArray = 0;
    std::vector<Instance> instances;  // reused every camera
    std::vector<Batch> batches;
    std::vector<Batch> itemLooks;  // per drawn item, before merging
    std::vector<const engine::DrawItem*> itemSources;
    std::vector<std::size_t> order;
    static constexpr int GroundShadePixels = 128;
    struct GroundShade {
        FrameTarget coverage;                // what stands on the ground; blurred at the end
        FrameTarget blurred;                 // half-way through the blur
        engine::Vec2 low{0.0f}, high{0.0f};  // x and z extent of the casters
        engine::Vec2 corner{0.0f};           // x and z of the shaded area's corner
        engine::Vec2 size{1.0f};
        float ground = 0;
        std::vector<Instance> instances;
        std::vector<std::pair<const engine::Mesh*, std::size_t>> shapes;
        // What the picture in coverage was drawn from; the same casters draw it again only when
        // something changed.
        bool drawn = false;
        std::vector<Instance> drawnInstances;
        std::vector<std::pair<const engine::Mesh*, std::size_t>> drawnShapes;
        std::vector<std::size_t> picked;
    } shade;

    OverlayPass* overlay = nullptr;
    std::function<void(const FrameTarget&)> presenter;
    bool inFrame = false;
    bool screenPainted = false;
    bool overlayDrawn = false;
    FrameStats current;
    FrameStats finished;
};

}  // namespace app::gl
