/*
 * Draws each camera's items through OpenGL ES 3.0 into offscreen pictures, one for the screen and
 * one for each render texture drawn to. DrawCamera binds the target, clears it, turns the view's
 * items into sorted, merged batches of instances, and then issues them. BuildBatches has to run
 * before DrawBatches for the same view, because it leaves the instances, the batches and the
 * picked ground casters in members that drawing reads. EndFrame adds the overlay, hands the screen
 * picture to the presenter and only then drops GL objects whose engine owners are gone. Shader
 * programs, uploaded textures and the ground shade picture are kept from frame to frame.
 */
#include "app/gl/GlRenderBackend.h"

#include "app/gl/SceneShaders.h"
#include "engine/core/Log.h"
#include "engine/render/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>

namespace app::gl {

// --- Programs and per-draw records ---

namespace {

// The values index Programs::surfaces, whose outer size is 2; the prepared list in DrawBatches is
// sized by the same 2.
enum class Surface : int { Lit = 0, Unlit = 1 };

/// A directional key light and up to four point or spot lights, as one layer sees them.
struct LightSetup {
    // DrawBatches uploads all three arrays at this length whatever pointCount says, and LightsFor
    // stops filling when it is reached.
    static constexpr int MaxPoints = 4;
    engine::Vec3 keyDirection{0, 1, 0};  // towards the light
    engine::Vec3 keyColor{0.0f};
    engine::Vec3 fillDirection{0, 1, 0};  // a second directional light, when the scene has one
    engine::Vec3 fillColor{0.0f};
    int pointCount = 0;
    // xyz is the world position, w the range, held to at least 0.001.
    std::array<engine::Vec4, MaxPoints> pointPosition{};
    // rgb is colour times intensity; w is the cosine of half the spot angle, or -2 for a point
    // light, which is below any cosine.
    std::array<engine::Vec4, MaxPoints> pointColor{};
    std::array<engine::Vec4, MaxPoints> pointAxis{};
};

// A scene's own directional lights count for less than their nominal intensity, so a white light
// of intensity 1 over the sky ambient does not wash the pastel walls out.
constexpr float SceneKeyScale = 0.5f;
// Items flatter than this (height over the larger ground extent) are floors, lawns and slabs: they
// receive the contact shade but do not outline the building.
constexpr float FlatRatio = 0.2f;

engine::Vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// Stricter than PaintsTarget: a solid colour with alpha below 1 does not count. It decides whether
// a camera gets ground shade.
bool IsOpaqueClear(const engine::CameraView& view) {
    return view.clear == engine::CameraClear::Skybox ||
           (view.clear == engine::CameraClear::SolidColor && view.background.a >= 1.0f);
}

// Alpha plays no part here: a solid clear with alpha 0 still overwrites whatever the target held.
bool PaintsTarget(engine::CameraClear clear) {
    return clear == engine::CameraClear::Skybox || clear == engine::CameraClear::SolidColor;
}

}  // namespace

struct GlRenderBackend::Programs {
    struct SurfaceProgram {
        std::unique_ptr<ShaderProgram> program;
        // GL's uniform calls ignore location -1, so a location left at this value makes its upload
        // do nothing instead of raising an error.
        GLint viewProjection = -1, texture = -1, eye = -1, viewForward = -1, orthographic = -1;
        GLint keyDirection = -1, keyColor = -1, fillDirection = -1, fillColor = -1;
        GLint skyAmbient = -1, groundAmbient = -1;
        GLint pointCount = -1, pointPosition = -1, pointColor = -1, pointAxis = -1;
        GLint groundShade = -1, shadeArea = -1, contact = -1;

        // Needs program to be set. Locations belong to one linked program, so they have to be
        // looked up again whenever the program is replaced, as Build does.
        void Locate() {
            ShaderProgram& p = *program;
            viewProjection = p.Uniform("uViewProjection");
            texture = p.Uniform("uTexture");
            eye = p.Uniform("uEye");
            viewForward = p.Uniform("uViewForward");
            orthographic = p.Uniform("uOrthographic");
            keyDirection = p.Uniform("uKeyDirection");
            keyColor = p.Uniform("uKeyColor");
            fillDirection = p.Uniform("uFillDirection");
            fillColor = p.Uniform("uFillColor");
            skyAmbient = p.Uniform("uSkyAmbient");
            groundAmbient = p.Uniform("uGroundAmbient");
            pointCount = p.Uniform("uPointCount");
            pointPosition = p.Uniform("uPointPosition");
            pointColor = p.Uniform("uPointColor");
            pointAxis = p.Uniform("uPointAxis");
            groundShade = p.Uniform("uGroundShade");
            shadeArea = p.Uniform("uShadeArea");
            contact = p.Uniform("uContact");
        }
    };
    /// By Surface, then by features (shaders::SurfaceFeature); built when first drawn with.
    std::array<std::array<SurfaceProgram, shaders::SurfaceFeature::Count>, 2> surfaces;
    // Remembers the mixes that would not build, so Get neither compiles nor logs them again for
    // every batch that asks.
    std::array<std::array<bool, shaders::SurfaceFeature::Count>, 2> failed{};

    /// Compiles one surface program; the error text when the context refuses it.
    std::string Build(Surface surface, unsigned features) {
        const bool lit = surface == Surface::Lit;
        // The defines go in front of one shared fragment text, so each feature mix is the same
        // source compiled with different switches.
        const std::string fragment =
            shaders::SurfaceDefines(features) + std::string(lit ? shaders::LitFragment : shaders::UnlitFragment);
        ShaderBuild built =
            ShaderProgram::Build(lit ? "lit surface" : "unlit surface", shaders::SurfaceVertex, fragment);
        // The slot is left untouched on failure, so its program stays null and Get can tell that
        // it has to fall back.
        if (!built.program) return built.error;
        SurfaceProgram& slot = surfaces[static_cast<std::size_t>(surface)][features];
        slot.program = std::move(built.program);
        slot.Locate();
        return {};
    }

    /// The program for a surface with these features, built now if it has not been. One that will
    /// not build (the plain ones built at creation did) is reported once and drawn without its
    /// features.
    SurfaceProgram& Get(Surface surface, unsigned features) {
        const auto s = static_cast<std::size_t>(surface);
        SurfaceProgram& slot = surfaces[s][features];
        // The plain program is returned without a build attempt: it is the fallback itself, and
        // Create has already refused a context that cannot build it.
        if (slot.program || features == 0) return slot;
        if (!failed[s][features]) {
            const std::string error = Build(surface, features);
            if (error.empty()) return slot;
            engine::Log::Error(error);
            failed[s][features] = true;
        }
        // The caller gets the plain program's own slot, so several failed mixes share one address,
        // and DrawBatches treats them as the same program.
        return surfaces[s][0];
    }
    std::unique_ptr<ShaderProgram> sky;
    GLint skyTop = -1, skyHorizon = -1;
    std::unique_ptr<ShaderProgram> coverage;
    GLint coverageViewProjection = -1;
    std::unique_ptr<ShaderProgram> blur;
    GLint blurSource = -1, blurStep = -1;
};

// What the GPU reads for each instance: 24 floats, 96 bytes, with no padding. DrawInstanced
// derives its attribute offsets from this layout, and DrawGroundShade compares instances byte by
// byte, so a field that brought in padding would make equal instances look different.
struct GlRenderBackend::Instance {
    float model[16];
    float color[4];
    float emission[4];
};

// Serves twice: in BuildBatches first as the look of one item, then as a run of instances that
// share that look and go out in one draw call.
struct GlRenderBackend::Batch {
    Surface surface = Surface::Lit;
    bool blended = false;
    bool flipped = false;  // mirrored by a negative scale: the winding turns over
    GLuint texture = 0;
    const engine::Mesh* mesh = nullptr;
    std::size_t subMesh = 0;
    // The item's layer when lit, and 0 when unlit, so unlit items on different layers can still
    // share a batch.
    int lightSet = 0;
    // Index into the instances array; the batch covers instanceCount entries from here without
    // gaps.
    std::size_t firstInstance = 0;
    std::size_t instanceCount = 0;
    std::array<int, 4> clip{0, 0, -1, -1};  // scissor x, y, width, height; a negative width: none
    /// shaders::SurfaceFeature Textured and ContactShade; point lights follow the light set.
    unsigned features = 0;

    // Everything two items must share to be drawn in one call, and also the sort order for opaque
    // items. The instance range is left out because merging changes it. The tuple holds
    // references, so it must not outlive the batch.
    auto Key() const { return std::tie(surface, blended, texture, mesh, subMesh, flipped, lightSet, clip, features); }
};

// --- Creation ---

GlRenderBackend::Creation GlRenderBackend::Create(Look look) {
    // Each early return below drops this pointer, so a failure midway runs the destructor on the
    // half-built backend.
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
    backend->look = look;
    backend->programs = std::make_unique<Programs>();
    Programs& p = *backend->programs;
    // The plain surfaces now, to know the context runs them; the other mixes when first drawn.
    for (const Surface surface : {Surface::Lit, Surface::Unlit})
        if (std::string error = p.Build(surface, 0); !error.empty()) return {nullptr, error};
    ShaderBuild sky = ShaderProgram::Build("sky", shaders::SkyVertex, shaders::SkyFragment);
    if (!sky.program) return {nullptr, sky.error};
    p.sky = std::move(sky.program);
    p.skyTop = p.sky->Uniform("uTop");
    p.skyHorizon = p.sky->Uniform("uHorizon");
    // Uses the same vertex shader as the surfaces, so DrawInstanced can feed it the same mesh and
    // instance attributes.
    ShaderBuild coverage = ShaderProgram::Build("ground coverage", shaders::SurfaceVertex, shaders::CoverageFragment);
    if (!coverage.program) return {nullptr, coverage.error};
    p.coverage = std::move(coverage.program);
    p.coverageViewProjection = p.coverage->Uniform("uViewProjection");
    ShaderBuild blur = ShaderProgram::Build("ground blur", shaders::BlurVertex, shaders::BlurFragment);
    if (!blur.program) return {nullptr, blur.error};
    p.blur = std::move(blur.program);
    p.blurSource = p.blur->Uniform("uSource");
    p.blurStep = p.blur->Uniform("uStep");

    // One white texel, used for items without a usable texture and bound in place of the ground
    // shade when a camera has none. Every lookup into it gives 1.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &backend->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, backend->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &backend->instanceBuffer);
    // Bound for the sky and blur passes, which draw three vertices without any vertex attributes.
    glGenVertexArrays(1, &backend->emptyVertexArray);
    // One check covers all the calls above, since GL keeps an error pending until it is asked for.
    if (std::string error = TakeError(); !error.empty())
        return {nullptr, "the GL context refused the renderer's set-up: " + error};
    return {std::move(backend), {}};
}

// The GL context must still be current here. Only the names held directly are deleted; what other
// members own goes with them after this body.
GlRenderBackend::~GlRenderBackend() {
    for (auto& [texture, entry] : textures) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVertexArray);
}

// --- Frame ---

void GlRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    // A change of size leaves the picture undefined, so screenPainted is cleared below and either
    // the first screen camera or EndFrame must cover it.
    screenTarget.Resize(screenWidth, screenHeight);
    inFrame = true;
    screenPainted = false;
    overlayDrawn = false;
    current = FrameStats{};
}

// Works inside a frame and also on its own. Outside one there is no overlay, presenter or
// clean-up, only the picture and its figures.
void GlRenderBackend::DrawCamera(const engine::CameraView& view) {
    ++current.cameras;
    current.items += static_cast<int>(view.items.size());
    const bool toScreen = view.target == nullptr;
    const bool paints = PaintsTarget(view.clear);
    if (toScreen) {
        // Only a camera drawn before any BeginFrame finds no framebuffer; the screen picture then
        // takes that camera's size.
        if (screenTarget.framebuffer() == 0) screenTarget.Resize(view.pixelWidth, view.pixelHeight);
        // A camera that keeps the picture, coming after another has drawn, counts as an overlay
        // camera, so the lower overlay layer has to go in first. With a skybox camera followed by
        // a depth-only one, the layer lands between the two.
        if (inFrame && !paints && screenPainted) DrawOverlayOnce();
        screenTarget.Bind();
        // Nothing has covered the screen picture yet and this camera will not do it, so the sky
        // goes beneath its items instead of undefined pixels.
        if (!paints && !screenPainted) PaintSky();
    } else {
        TargetOf(*view.target).Bind();
    }
    Clear(view);
    BuildBatches(view);
    DrawBatches(view);
    if (toScreen) screenPainted = true;
    // Without an EndFrame to publish the figures they are published here. Only BeginFrame resets
    // them, so they add up over cameras drawn outside a frame.
    if (!inFrame) finished = current;
}

void GlRenderBackend::EndFrame() {
    screenTarget.Bind();
    // A frame in which no camera drew to the screen still shows the sky.
    if (!screenPainted) PaintSky();
    screenPainted = true;
    // If no overlay camera brought the lower layer in earlier, it is drawn now, over all the
    // cameras and under the top layer.
    DrawOverlayOnce();
    if (overlay != nullptr) {
        screenTarget.Bind();
        // The overlay is handed the same counters, so the rise in drawCalls across the call is its
        // share.
        const int before = current.drawCalls;
        overlay->Draw(screenTarget.width(), screenTarget.height(), current, OverlayLayer::AboveEverything);
        current.interfaceDrawCalls += current.drawCalls - before;
    }
    inFrame = false;
    // The figures are published before the presenter runs, and freed objects are released last,
    // once all drawing of the frame has been issued.
    finished = current;
    if (presenter) presenter(screenTarget);
    ReleaseFreed();
}

void GlRenderBackend::DrawOverlayOnce() {
    if (overlayDrawn) return;
    // Set before the null check, so an overlay attached later in the same frame does not get its
    // lower layer drawn until the next frame.
    overlayDrawn = true;
    if (overlay == nullptr) return;
    screenTarget.Bind();
    const int before = current.drawCalls;
    overlay->Draw(screenTarget.width(), screenTarget.height(), current, OverlayLayer::BeneathOverlayCameras);
    current.interfaceDrawCalls += current.drawCalls - before;
}

std::optional<engine::PixelBuffer> GlRenderBackend::ReadPixels(const engine::RenderTexture* target) {
    // Null stands for the screen. A render texture that no camera has drawn into has no entry and
    // gives nullopt, as does a screen without a framebuffer.
    const FrameTarget* source = &screenTarget;
    if (target != nullptr) {
        const auto found = std::find_if(targets.begin(), targets.end(), [&](const TargetEntry& e) {
            return e.texture == target && e.life == target->lifeRecord();
        });
        if (found == targets.end()) return std::nullopt;
        source = found->target.get();
    }
    if (source->framebuffer() == 0) return std::nullopt;
    return engine::PixelBuffer{source->width(), source->height(), source->Read()};
}

// --- Targets and textures ---

FrameTarget& GlRenderBackend::TargetOf(const engine::RenderTexture& texture) {
    // The address alone is not enough, since a new render texture may take a freed one's place in
    // memory; the life record tells the two apart.
    auto found = std::find_if(targets.begin(), targets.end(), [&](const TargetEntry& e) {
        return e.texture == &texture && e.life == texture.lifeRecord();
    });
    if (found == targets.end()) {
        targets.push_back(TargetEntry{texture.lifeRecord(), &texture, std::make_unique<FrameTarget>()});
        // push_back may move the vector's storage, so the iterator is taken again. The targets sit
        // behind unique_ptr, so references returned by earlier calls survive the growth.
        found = std::prev(targets.end());
    }
    // Runs on every lookup so that a resized render texture is followed. At an unchanged size the
    // picture is kept, which lets DrawBatches ask for the target again without losing what Clear
    // painted.
    found->target->Resize(texture.width(), texture.height());
    return *found->target;
}

GLuint GlRenderBackend::TextureFor(const engine::Texture& texture) {
    // A render texture that a camera has drawn into gives its target's colour texture directly.
    // One not drawn yet falls back on its own pixels, if it has some.
    if (const auto* render = dynamic_cast<const engine::RenderTexture*>(&texture)) {
        for (const TargetEntry& e : targets)
            if (e.texture == render && e.life == render->lifeRecord()) return e.target->colorTexture();
        if (texture.pixels.empty()) return 0;
    }
    auto found = textures.find(&texture);
    // A matching life record means the upload is still this texture's; otherwise the entry belongs
    // to a freed texture that had the same address.
    if (found != textures.end() && found->second.life == texture.lifeRecord()) return found->second.id;
    // Four bytes a texel: 64 x 32 expects 8192. With any other size GL might read past the end of
    // the pixels, so the result is 0, and BuildBatches puts the white texture in its place.
    const std::size_t expected =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    if (texture.pixels.size() != expected) return 0;
    // An entry found at this point is a stale one, so its GL texture is deleted before the key is
    // used again.
    if (found != textures.end()) {
        glDeleteTextures(1, &found->second.id);
        textures.erase(found);
    }
    TextureEntry entry{texture.lifeRecord(), 0};
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
    // Linear filtering without mipmaps is complete with level 0 alone, and clamping keeps it from
    // mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures[&texture] = entry;
    return entry.id;
}

GLuint GlRenderBackend::RenderTextureNamed(std::string_view textureName) const {
    // The freed test has to come first, because e.texture dangles once the render texture is gone.
    // If several share a name, the one first drawn into wins.
    for (const TargetEntry& e : targets)
        if (!e.life->freed && e.texture->name == textureName) return e.target->colorTexture();
    return 0;
}

// Decides by the life records alone: the stored engine pointers may already dangle and are not
// followed here.
void GlRenderBackend::ReleaseFreed() {
    // A mesh made later may take a freed one's address: the kept ground shade is not trusted then.
    if (meshes.ReleaseFreed()) shade.drawn = false;
    std::erase_if(targets, [](const TargetEntry& e) { return e.life->freed; });
    for (auto it = textures.begin(); it != textures.end();) {
        if (!it->second.life->freed) {
            ++it;
            continue;
        }
        // The GL name is deleted before the entry that holds it, and erase gives the next
        // iterator, since the erased one is no longer valid.
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
    }
}

// --- Clearing ---

void GlRenderBackend::PaintSky(const engine::CameraView* view) {
    // With the depth test off GL writes no depth either, so the sky leaves the depth buffer as it
    // was.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    programs->sky->Use();
    // The look's gradient is the default; a view may bring its own and tint it. Calls without a
    // view, from DrawCamera and EndFrame, use the default untinted.
    engine::SkyGradient sky{look.skyTop, look.skyHorizon};
    engine::Vec3 tint{1.0f};
    if (view != nullptr) {
        if (view->sky) sky = *view->sky;
        tint = Rgb(view->backgroundTint);
    }
    glUniform3fv(programs->skyTop, 1, glm::value_ptr(Rgb(sky.top) * tint));
    glUniform3fv(programs->skyHorizon, 1, glm::value_ptr(Rgb(sky.horizon) * tint));
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++current.drawCalls;
    ++current.triangles;
}

void GlRenderBackend::Clear(const engine::CameraView& view) {
    // glClear obeys the scissor box and the write masks, so all of them are opened first; a depth
    // mask left off would turn the depth clear into nothing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    switch (view.clear) {
        case engine::CameraClear::Skybox:
            PaintSky(&view);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::SolidColor:
            // The tint scales only the colour; the background's alpha is written as given.
            glClearColor(view.background.r * view.backgroundTint.r, view.background.g * view.backgroundTint.g,
                         view.background.b * view.backgroundTint.b, view.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Depth stays too, so surfaces drawn earlier into this target can still hide this camera's
        // items.
        case engine::CameraClear::Nothing:
            break;
    }
}

// --- Batching ---

namespace {

// The lookup runs once and its first result is kept. BuildBatches recognises a material's shader
// by comparing these pointers, not names.
const engine::Shader* LitTransparentShader() {
    static const engine::Shader* shader = engine::Shader::Find(engine::Shader::LitTransparent);
    return shader;
}
const engine::Shader* UnlitShader() {
    static const engine::Shader* shader = engine::Shader::Find(engine::Shader::Unlit);
    return shader;
}
const engine::Shader* UnlitTransparentShader() {
    static const engine::Shader* shader = engine::Shader::Find(engine::Shader::UnlitTransparent);
    return shader;
}

// Gathers the lights that reach one layer: the strongest directional as key, the next as fill, and
// up to four others. DrawBatches calls it at most once per layer and camera.
LightSetup LightsFor(const engine::CameraView& view, int layer, const Look& look) {
    LightSetup setup;
    struct Candidate {
        const engine::LightItem* light;
        float strength;
    };
    std::vector<Candidate> directional, points;
    for (const engine::LightItem& light : view.lights) {
        if (!engine::InLayerMask(light.cullingMask, layer)) continue;
        // Rank is intensity times the brightest channel: colour (0.5, 0.2, 0.1) at intensity 2
        // ranks 1.0, behind white at 1.5. Distance to the items does not count.
        const float strength = light.intensity * std::max({light.color.r, light.color.g, light.color.b});
        (light.type == engine::LightType::Directional ? directional : points).push_back({&light, strength});
    }
    auto strongerFirst = [](const Candidate& a, const Candidate& b) { return a.strength > b.strength; };
    // Stable, so lights of equal strength keep the view's order.
    std::stable_sort(directional.begin(), directional.end(), strongerFirst);
    const engine::Vec3 tint = Rgb(look.sceneLightTint) * SceneKeyScale;
    if (!directional.empty()) {
        const engine::LightItem& key = *directional[0].light;
        // Turned round, because the setup stores the direction towards the light: one shining
        // along (0, -1, 0) becomes (0, 1, 0).
        setup.keyDirection = -glm::normalize(key.direction);
        setup.keyColor = Rgb(key.color) * key.intensity * tint;
    } else {
        // Without a directional light the key follows the camera. Transposing the view's 3 x 3
        // part undoes its rotation, which holds as long as the view carries no scale. This key's
        // colour is not reduced by SceneKeyScale.
        const glm::mat3 cameraToWorld = glm::transpose(glm::mat3(view.view));
        setup.keyDirection = glm::normalize(cameraToWorld * look.keyFromCamera);
        setup.keyColor = Rgb(look.keyColor);
    }
    // Third and further directional lights are dropped.
    if (directional.size() > 1) {
        const engine::LightItem& fill = *directional[1].light;
        setup.fillDirection = -glm::normalize(fill.direction);
        setup.fillColor = Rgb(fill.color) * fill.intensity * tint;
    }
    std::stable_sort(points.begin(), points.end(), strongerFirst);
    for (const Candidate& c : points) {
        if (setup.pointCount == LightSetup::MaxPoints) break;
        const auto i = static_cast<std::size_t>(setup.pointCount++);
        const engine::LightItem& light = *c.light;
        setup.pointPosition[i] = engine::Vec4(light.position, std::max(light.range, 1e-3f));
        // A 60 degree spot stores cos(30), about 0.866. The clamp keeps the half angle between 0.5
        // and 89.5 degrees, so a spot's cosine stays above zero.
        const float cone = light.type == engine::LightType::Spot
                               ? std::cos(glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f)) * 0.5f)
                               : -2.0f;
        setup.pointColor[i] = engine::Vec4(Rgb(light.color) * light.intensity, cone);
        setup.pointAxis[i] = engine::Vec4(glm::normalize(light.direction), 0);
    }
    return setup;
}

/// Whether the item stands on the ground and shades it: opaque, casting shadows and not itself
/// a floor, lawn or slab (those receive the shade).
bool ShadesGround(const engine::DrawItem& item, engine::Bounds& world) {
    // world is written only once these tests pass, so callers may read it only when the result is
    // true.
    if (item.shadowCasting == engine::ShadowCasting::Off || !engine::RenderQueue::IsOpaque(item.queue)) return false;
    if (item.mesh == nullptr || item.material == nullptr) return false;
    world = item.mesh->bounds().Transformed(item.world);
    // A slab 10 x 8 and 1 high needs 0.2 * 10 = 2 to count and so is a floor; a post 0.5 wide and
    // 2 high needs 0.1 and shades the ground.
    return world.size.y >= FlatRatio * std::max(world.size.x, world.size.z);
}

}  // namespace

namespace {

// The upright box around the element's four corners. A rotated element gets a box larger than
// itself, since a scissor cannot be turned.
engine::Rect ScreenRectOf(const engine::RectTransform& rect) {
    const engine::Rect own = rect.rect();
    const engine::Vec2 corners[] = {rect.LocalToScreen(own.min), rect.LocalToScreen({own.min.x, own.max.y}),
                                    rect.LocalToScreen(own.max), rect.LocalToScreen({own.max.x, own.min.y})};
    engine::Rect bounds{corners[0], corners[0]};
    for (const engine::Vec2& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

}  // namespace

// Finds the scissor box for an item placed inside interface elements, from the rect masks above
// it. Returns nullopt when the item is to be drawn unclipped.
std::optional<std::array<int, 4>> GlRenderBackend::ClipOf(const engine::DrawItem& item,
                                                          const engine::CameraView& view) const {
    if (item.renderer == nullptr) return std::nullopt;
    // The element the item stands in, and the node of the item's just below it.
    const engine::Node* standing = &item.renderer->node();
    // The walk starts at the parent, so a rect on the item's own node is passed over. The break
    // skips the loop's step, which leaves standing as the direct child of the element's node.
    const engine::RectTransform* element = nullptr;
    for (const engine::Node* n = standing->parent(); n != nullptr; standing = n, n = n->parent())
        if ((element = engine::RectTransform::Find(*n)) != nullptr) break;
    if (element == nullptr) return std::nullopt;
    // Projects the standing node's origin into target pixels: on a target 800 wide, x / w of 0.5
    // becomes 0.75 * 800 = 600.
    const engine::Vec4 clip = view.projection * view.view * engine::Vec4(standing->position(), 1.0f);
    if (clip.w == 0.0f) return std::nullopt;
    const engine::Vec2 origin((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(view.pixelWidth),
                              (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(view.pixelHeight));
    const engine::Rect own = ScreenRectOf(*element);
    if (origin.x < own.min.x || origin.x > own.max.x || origin.y < own.min.y || origin.y > own.max.y)
        return std::nullopt;  // carried out of its element
    std::optional<engine::Rect> masked;
    // Climbs from the element itself to the root and intersects the boxes of all enabled masks, so
    // nested masks narrow one another.
    for (const engine::Node* n = &element->node(); n != nullptr; n = n->parent()) {
        const auto* mask = n->GetComponent<engine::RectMask>();
        const engine::RectTransform* rect = engine::RectTransform::Find(*n);
        if (mask == nullptr || !mask->isActiveAndEnabled() || rect == nullptr) continue;
        const engine::Rect bounds = ScreenRectOf(*rect);
        masked = masked ? masked->Intersect(bounds) : bounds;
    }
    if (!masked) return std::nullopt;
    // Rounded outwards so partly covered pixels stay in: 10.4 to 20.2 becomes 10 to 21, a width of
    // 11.
    const int x0 = static_cast<int>(std::floor(masked->min.x)), y0 = static_cast<int>(std::floor(masked->min.y));
    const int x1 = static_cast<int>(std::ceil(masked->max.x)), y1 = static_cast<int>(std::ceil(masked->max.y));
    // Masks that do not overlap must give size 0, which draws nothing; a negative width would mean
    // no clip at all to DrawBatches.
    return std::array<int, 4>{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void GlRenderBackend::PickGroundCasters(const engine::CameraView& view) {
    shade.picked.clear();
    // The bounds start inside out so the first caster sets them. With no caster they keep these
    // extremes, so readers have to check picked first.
    shade.low = engine::Vec2(std::numeric_limits<float>::max());
    shade.high = engine::Vec2(std::numeric_limits<float>::lowest());
    shade.ground = std::numeric_limits<float>::max();
    // Leaving picked empty is what turns the contact shade off for this view, both in BuildBatches
    // and in DrawGroundShade.
    if (!ShadesItsGround(view)) return;
    for (std::size_t i = 0; i < view.items.size(); ++i) {
        const engine::DrawItem& item = view.items[i];
        engine::Bounds world;
        // ShadesGround goes first: it rejects a null mesh before the submesh count is read, and it
        // fills world for the lines below.
        if (!ShadesGround(item, world) || item.subMesh >= item.mesh->subMeshCount()) continue;
        // The ground plane is world x and z, so the z value sits in the vector's y from here on.
        shade.low = glm::min(shade.low, engine::Vec2(world.min().x, world.min().z));
        shade.high = glm::max(shade.high, engine::Vec2(world.max().x, world.max().z));
        // The lowest base among the casters stands for the ground's height; there is no search for
        // an actual floor.
        shade.ground = std::min(shade.ground, world.min().y);
        shade.picked.push_back(i);
    }
}

// Asked both when casters are picked and when batches are drawn, so the two steps agree on which
// cameras have shade.
bool GlRenderBackend::ShadesItsGround(const engine::CameraView& view) const {
    return view.target == nullptr && IsOpaqueClear(view) && look.contactShade > 0;
}

// Works in three passes: a look for each drawable item, a sort of opaque items by look, and a
// merge of neighbours with equal looks into instanced batches.
void GlRenderBackend::BuildBatches(const engine::CameraView& view) {
    instances.clear();
    batches.clear();
    order.clear();
    PickGroundCasters(view);
    // Only faces this close above the ground take the contact shade (as the lit shader decides per
    // pixel); an item wholly above it is drawn without looking the shade up. The slack covers
    // rounding between the bounds and the interpolated positions.
    const float shadeReach = shade.ground + shaders::ContactReach + 0.01f;

    std::vector<Batch>& records = batches;
    // items and sources run in parallel: entry i of each describes the same item. Both are members
    // cleared on each call, so their memory is reused.
    std::vector<Batch>& items = itemLooks;
    items.clear();
    items.reserve(view.items.size());
    std::vector<const engine::DrawItem*>& sources = itemSources;
    sources.clear();
    sources.reserve(view.items.size());
    for (const engine::DrawItem& item : view.items) {
        // Such an item is not drawn, yet PickGroundCasters may still have taken it, so it can
        // shade the ground unseen.
        if (item.shadowCasting == engine::ShadowCasting::ShadowsOnly) continue;
        if (item.mesh == nullptr || item.material == nullptr || item.subMesh >= item.mesh->subMeshCount()) continue;
        if (item.mesh->subMeshes()[item.subMesh].indexCount == 0) continue;
        const engine::Shader* shader = &item.material->shader();
        Batch b;
        // Any shader other than the two unlit ones is drawn as lit.
        b.surface = (shader == UnlitShader() || shader == UnlitTransparentShader()) ? Surface::Unlit : Surface::Lit;
        b.blended = shader == LitTransparentShader() || shader == UnlitTransparentShader();
        // A scale of (-1, 1, 1) has determinant -1 and turns the winding over; mirroring two axes
        // gives +1 and leaves it alone.
        b.flipped = glm::determinant(glm::mat3(item.world)) < 0.0f;
        b.mesh = item.mesh;
        b.subMesh = item.subMesh;
        const std::shared_ptr<engine::Texture> texture =
            item.material->GetTexture(engine::Material::MainTextureProperty);
        b.texture = texture ? TextureFor(*texture) : 0;
        // One shared name instead of 0 lets untextured items batch together.
        if (b.texture == 0) b.texture = whiteTexture;
        // Clamped because the layer later indexes the light cache in DrawBatches.
        if (b.surface == Surface::Lit) b.lightSet = std::clamp(item.layer, 0, engine::LayerCount - 1);
        if (b.texture != whiteTexture) b.features |= shaders::SurfaceFeature::Textured;
        if (b.surface == Surface::Lit && !shade.picked.empty() &&
            item.mesh->bounds().Transformed(item.world).min().y <= shadeReach)
            b.features |= shaders::SurfaceFeature::ContactShade;
        // Clip boxes are in screen pixels, so they are worked out only for cameras that draw to
        // the screen.
        if (view.target == nullptr)
            if (const std::optional<std::array<int, 4>> clip = ClipOf(item, view)) b.clip = *clip;
        items.push_back(b);
        sources.push_back(&item);
    }

    // Opaque surfaces of one queue may draw in any order: group them by look.
    order.resize(items.size());
    // Sorting moves these indices and not the records, so items and sources stay in step.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A run is a stretch of neighbours with the same queue. Sorting stays inside a run, so the
    // order in which the view lists its queues is kept.
    for (std::size_t start = 0; start < order.size();) {
        const int queue = sources[start]->queue;
        std::size_t end = start;
        while (end < order.size() && sources[end]->queue == queue) ++end;
        if (engine::RenderQueue::IsOpaque(queue)) {
            std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                             order.begin() + static_cast<std::ptrdiff_t>(end), [&](std::size_t a, std::size_t b) {
                                 // Solid items go before blended ones. Two blended items compare
                                 // as equal, so the stable sort leaves them in the view's order,
                                 // on which blending depends.
                                 if (items[a].blended != items[b].blended) return !items[a].blended;
                                 if (items[a].blended) return false;
                                 return items[a].Key() < items[b].Key();
                             });
        }
        start = end;
    }

    records.clear();
    // Instance n belongs to the item at order[n], so each batch's instances lie next to one
    // another in the buffer.
    instances.resize(order.size());
    for (std::size_t n = 0; n < order.size(); ++n) {
        const std::size_t i = order[n];
        const engine::DrawItem& item = *sources[i];
        Instance& instance = instances[n];
        std::copy_n(glm::value_ptr(item.world), 16, instance.model);
        const engine::Color color = item.material->color();
        const engine::Color emission = items[i].surface == Surface::Lit
                                           ? item.material->GetColor(engine::Material::EmissionColorProperty)
                                           : engine::Color{0, 0, 0, 0};
        const float colorValues[4] = {color.r, color.g, color.b, color.a};
        const float emissionValues[4] = {emission.r, emission.g, emission.b, 0.0f};
        std::copy_n(colorValues, 4, instance.color);
        std::copy_n(emissionValues, 4, instance.emission);
        // Only the latest batch can grow, so drawing order is kept: looks A, A, B, A give three
        // batches of 2, 1 and 1 instances, not two.
        if (!records.empty() && records.back().Key() == items[i].Key() &&
            records.back().firstInstance + records.back().instanceCount == n) {
            ++records.back().instanceCount;
            continue;
        }
        Batch merged = items[i];
        merged.firstInstance = n;
        merged.instanceCount = 1;
        records.push_back(merged);
    }
}

// --- Ground shade ---

bool GlRenderBackend::DrawGroundShade(const engine::CameraView& view) {
    // What stands on the ground, drawn from straight above as white on black into a small
    // picture that the blur then softens; the lit shader darkens the ground by it.
    // The casters were picked with the batches.
    std::vector<Instance>& casters = shade.instances;
    // Parallel to casters: shapes[i] names the mesh and submesh that casters[i] places.
    std::vector<std::pair<const engine::Mesh*, std::size_t>>& shapes = shade.shapes;
    casters.clear();
    shapes.clear();
    std::vector<std::size_t>& picked = shade.picked;
    if (picked.empty()) return false;
    // Puts equal shapes side by side, so each run below becomes one instanced draw.
    std::stable_sort(picked.begin(), picked.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(view.items[a].mesh, view.items[a].subMesh) <
               std::tie(view.items[b].mesh, view.items[b].subMesh);
    });
    for (std::size_t i : picked) {
        // Zeroed because colour and emission are not filled in here, yet the comparison below
        // covers their bytes too.
        Instance instance{};
        std::copy_n(glm::value_ptr(view.items[i].world), 16, instance.model);
        casters.push_back(instance);
        shapes.emplace_back(view.items[i].mesh, view.items[i].subMesh);
    }

    // The shaded area: what stands on the ground with room around it for the blur.
    const engine::Vec2 extent = shade.high - shade.low;
    // Casters spanning 8 x 4 get a margin of 0.25 * 8 + 1 = 3 on each side, so the area is 14 x
    // 10. The added 1 keeps both sizes at 2 or more, so dividing by them is sound.
    const float margin = 0.25f * std::max(extent.x, extent.y) + 1.0f;
    shade.corner = shade.low - engine::Vec2(margin);
    shade.size = extent + engine::Vec2(2 * margin);

    // Nothing that shades the ground moved since the picture was drawn: it still holds.
    const bool same = shade.drawn && casters.size() == shade.drawnInstances.size() && shapes == shade.drawnShapes &&
                      std::memcmp(casters.data(), shade.drawnInstances.data(), casters.size() * sizeof(Instance)) == 0;
    // The kept picture is already blurred and sits in shade.coverage. Corner and size were set
    // above, before this return, because DrawBatches reads them either way.
    if (same) return true;
    // Copied rather than moved, since the casters are still to be uploaded below.
    shade.drawnInstances = casters;
    shade.drawnShapes = shapes;
    shade.drawn = true;

    shade.coverage.Resize(GroundShadePixels, GroundShadePixels);
    shade.blurred.Resize(GroundShadePixels, GroundShadePixels);
    shade.coverage.Bind();
    // Only the outline counts, so neither depth nor winding matters; with culling on, faces turned
    // away from above and mirrored casters could drop out.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Maps world x to clip x and world z to clip y. Height is dropped, so clip z is 0 and no
    // caster is cut off for being tall. With corner -3 and size 14, x = -3 lands on -1 and x = 11
    // on +1.
    engine::Mat4 topDown(0.0f);
    topDown[0][0] = 2.0f / shade.size.x;
    topDown[3][0] = -1.0f - 2.0f * shade.corner.x / shade.size.x;
    topDown[2][1] = 2.0f / shade.size.y;
    topDown[3][1] = -1.0f - 2.0f * shade.corner.y / shade.size.y;
    topDown[3][3] = 1.0f;
    programs->coverage->Use();
    glUniformMatrix4fv(programs->coverageViewProjection, 1, GL_FALSE, glm::value_ptr(topDown));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(casters.size() * sizeof(Instance)), casters.data(),
                 GL_STREAM_DRAW);
    for (std::size_t start = 0; start < casters.size();) {
        std::size_t end = start;
        while (end < casters.size() && shapes[end] == shapes[start]) ++end;
        DrawInstanced(*shapes[start].first, shapes[start].second, start, end - start);
        start = end;
    }

    // Blur across into the second picture, then down, back into the first.
    programs->blur->Use();
    glUniform1i(programs->blurSource, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVertexArray);
    const float texel = 1.5f / static_cast<float>(GroundShadePixels);  // taps a texel and a half apart
    // Two pictures are needed because GL leaves sampling from the texture being drawn into
    // undefined. After the second pass the result is back in shade.coverage, where DrawBatches
    // looks for it.
    shade.blurred.Bind();
    glBindTexture(GL_TEXTURE_2D, shade.coverage.colorTexture());
    glUniform2f(programs->blurStep, texel, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    shade.coverage.Bind();
    glBindTexture(GL_TEXTURE_2D, shade.blurred.colorTexture());
    glUniform2f(programs->blurStep, 0, texel);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    current.drawCalls += 2;
    return true;
}

// Draws a stretch of whatever instanceBuffer holds at the time, so the caller has to upload its
// instances first. Used for both the ground casters and the scene's batches.
void GlRenderBackend::DrawInstanced(const engine::Mesh& mesh, std::size_t subMesh, std::size_t firstInstance,
                                    std::size_t instanceCount) {
    const GpuMesh& gpu = meshes.Get(mesh);  // may bind the mesh's own buffers while uploading it
    glBindVertexArray(gpu.vertexArray);
    // Each attribute pointer records the array buffer bound when it is set, so this must come
    // after meshes.Get and before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // ES 3.0 has no first-instance argument for its draw calls, so the pointers are moved instead:
    // instance 5 starts at byte 5 * 96 = 480.
    const std::size_t base = firstInstance * sizeof(Instance);
    // A matrix attribute takes four consecutive locations, one for each column of four floats.
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = shaders::InstanceAttribute::ModelColumn0 + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
        // Moves on once per instance rather than once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(shaders::InstanceAttribute::Color);
    glVertexAttribPointer(shaders::InstanceAttribute::Color, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribDivisor(shaders::InstanceAttribute::Color, 1);
    glEnableVertexAttribArray(shaders::InstanceAttribute::Emission);
    glVertexAttribPointer(shaders::InstanceAttribute::Emission, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, emission)));
    glVertexAttribDivisor(shaders::InstanceAttribute::Emission, 1);

    // indexStart counts indices while GL wants bytes, four for each 32-bit index: a start of 36
    // becomes offset 144.
    const engine::SubMesh& range = mesh.subMeshes()[subMesh];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(range.indexStart) * 4),
                            static_cast<GLsizei>(instanceCount));
    ++current.drawCalls;
    // Widened before multiplying, so large instance counts do not overflow an int.
    current.triangles += static_cast<long long>(range.indexCount / 3) * static_cast<long long>(instanceCount);
}

void GlRenderBackend::DrawBatches(const engine::CameraView& view) {
    if (batches.empty()) return;

    // The contact shade belongs to cameras that paint a whole scene onto the screen.
    const bool shaded = ShadesItsGround(view) && DrawGroundShade(view);
    // Has to follow DrawGroundShade, which fills this same buffer with its casters.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    const FrameTarget& screenOrTarget = view.target == nullptr ? screenTarget : TargetOf(*view.target);
    // The ground shade passes bind their own framebuffers and viewport, so the camera's target is
    // bound again.
    screenOrTarget.Bind();

    const engine::Mat4 viewProjection = view.projection * view.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    // Alpha uses a source factor of one so the target gathers coverage: alpha 0.5 over an empty
    // target leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Unit 1 holds the ground shade for the whole camera. Unit 0 is made active again afterwards,
    // because the loop's texture binds go to the active unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shaded ? shade.coverage.colorTexture() : whiteTexture);
    glActiveTexture(GL_TEXTURE0);

    // Light setups are worked out when a layer is first met and then shared by that layer's
    // batches for this camera.
    std::array<LightSetup, engine::LayerCount> lightCache;
    std::array<bool, engine::LayerCount> lightKnown{};
    // The programs given this camera's uniforms: at most every surface with every mix.
    std::array<const Programs::SurfaceProgram*, 2 * shaders::SurfaceFeature::Count> prepared{};
    std::size_t preparedCount = 0;
    const Programs::SurfaceProgram* active = nullptr;
    int activeLights = -1;
    // Empty optionals differ from both true and false, so the first batch sets blending and
    // winding whatever state GL was left in.
    std::optional<bool> blending, mirrored;
    GLuint activeTexture = std::numeric_limits<GLuint>::max();
    for (const Batch& batch : batches) {
        const LightSetup* lights = nullptr;
        unsigned features = batch.features;
        // Without a shade picture the feature is dropped, so the cheaper mix is drawn.
        if (!shaded) features &= ~shaders::SurfaceFeature::ContactShade;
        if (batch.surface == Surface::Lit) {
            const auto layer = static_cast<std::size_t>(batch.lightSet);
            if (!lightKnown[layer]) {
                lightCache[layer] = LightsFor(view, batch.lightSet, look);
                lightKnown[layer] = true;
            }
            lights = &lightCache[layer];
            // Added here rather than in BuildBatches, since it follows from the layer's lights,
            // which are gathered only now.
            if (lights->pointCount > 0) features |= shaders::SurfaceFeature::PointLights;
        }
        Programs::SurfaceProgram& sp = programs->Get(batch.surface, features);
        if (active != &sp) {
            sp.program->Use();
            active = &sp;
            // Light uniforms live in the program, so after a switch they are sent again even if
            // the layer is the same.
            activeLights = -1;
        }
        const auto preparedEnd = prepared.begin() + static_cast<std::ptrdiff_t>(preparedCount);
        // A program keeps its uniforms while others are in use, so the camera's values are sent
        // once to each. The list is local because the next camera brings new values.
        if (std::find(prepared.begin(), preparedEnd, &sp) == preparedEnd) {
            prepared[preparedCount++] = &sp;
            glUniformMatrix4fv(sp.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(sp.texture, 0);
            if (batch.surface == Surface::Lit) {
                glUniform3fv(sp.eye, 1, glm::value_ptr(view.position));
                glUniform3fv(sp.viewForward, 1, glm::value_ptr(view.forward));
                glUniform1i(sp.orthographic, view.orthographic ? 1 : 0);
                glUniform3fv(sp.skyAmbient, 1, glm::value_ptr(Rgb(look.skyAmbient)));
                glUniform3fv(sp.groundAmbient, 1, glm::value_ptr(Rgb(look.groundAmbient)));
                glUniform1i(sp.groundShade, 1);
                // The reciprocal size lets a world position become a place in the picture, from 0
                // to 1, by subtracting and multiplying.
                glUniform4f(sp.shadeArea, shade.corner.x, shade.corner.y, 1.0f / shade.size.x, 1.0f / shade.size.y);
                // A strength of 0 when there is no shade.
                glUniform2f(sp.contact, shade.ground, shaded ? look.contactShade : 0.0f);
            }
        }
        if (lights != nullptr && activeLights != batch.lightSet) {
            glUniform3fv(sp.keyDirection, 1, glm::value_ptr(lights->keyDirection));
            glUniform3fv(sp.keyColor, 1, glm::value_ptr(lights->keyColor));
            glUniform3fv(sp.fillDirection, 1, glm::value_ptr(lights->fillDirection));
            glUniform3fv(sp.fillColor, 1, glm::value_ptr(lights->fillColor));
            glUniform1i(sp.pointCount, lights->pointCount);
            glUniform4fv(sp.pointPosition, LightSetup::MaxPoints, glm::value_ptr(lights->pointPosition[0]));
            glUniform4fv(sp.pointColor, LightSetup::MaxPoints, glm::value_ptr(lights->pointColor[0]));
            glUniform4fv(sp.pointAxis, LightSetup::MaxPoints, glm::value_ptr(lights->pointAxis[0]));
            activeLights = batch.lightSet;
        }
        if (activeTexture != batch.texture) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            activeTexture = batch.texture;
        }
        if (blending != batch.blended) {
            if (batch.blended) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            // Blended items are tested against depth but do not write it, so they cannot hide
            // blended items drawn after them.
            glDepthMask(batch.blended ? GL_FALSE : GL_TRUE);
            blending = batch.blended;
        }
        if (mirrored != batch.flipped) {
            // Front faces run clockwise on screen in the engine's left-handed convention.
            glFrontFace(batch.flipped ? GL_CCW : GL_CW);
            mirrored = batch.flipped;
        }

        if (batch.clip[2] < 0) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.clip[0], batch.clip[1], batch.clip[2], batch.clip[3]);
        }
        DrawInstanced(*batch.mesh, batch.subMesh, batch.firstInstance, batch.instanceCount);
    }
    // Puts scissor, blending, depth writes and winding back to GL's defaults. Unbinding the vertex
    // array keeps later index buffer binds from changing a mesh's array. Depth test and culling
    // stay on; passes that must do without them turn them off themselves.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
}

}  // namespace app::gl
