/*
 * Takes a picture of one node through a camera of its own. OnCreate builds that camera on a child
 * node, and GetImage points it the way the level camera looks, draws the target alone at screen
 * size, finds the visible box and crops to it. A step that yields nothing ends the call with a
 * warning and no picture, so box changes only on success.
 */
#include "game/capture/ImageCapture.h"

#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

#include <string>

namespace game {
namespace {

// The level camera's usual view, for pictures taken with no level camera about.
constexpr float ViewPitch = 30.0f;
constexpr float ViewYaw = 135.0f;

}  // namespace

int ImageCapture::Layer() {
    int layer = engine::Layers::NameToLayer(LayerName);
    // A layer that already has the name is used wherever it is; if naming LayerIndex is refused
    // too, the negative lookup result goes back to the caller.
    if (layer < 0 && engine::Layers::SetLayerName(LayerIndex, std::string(LayerName))) layer = LayerIndex;
    return layer;
}

void ImageCapture::OnCreate() {
    // When this check fails no camera is made, the handles stay empty and GetImage gives nothing.
    if (!CheckInstance()) return;
    const int layer = Layer();
    engine::Node& eye = node().CreateChild(std::string(CameraName));
    eye.layer = layer;
    engine::Camera& own = eye.AddComponent<engine::Camera>();
    own.orthographic = true;
    own.cullingMask = engine::LayerBit(layer);
    own.clearFlags = engine::CameraClear::SolidColor;
    own.backgroundColor = engine::Color{0, 0, 0, 0};
    // It draws only when asked: never in the frame's own render phase.
    own.SetEnabled(false);
    camera = &own;
    cameraNode = &eye;
}

void ImageCapture::OnDestroy() {
    if (engine::Node* eye = cameraNode.Get()) eye->Destroy();
}

std::optional<engine::Bitmap> ImageCapture::GetImage(engine::Node& target, int /*size*/) {
    engine::Camera* eye = camera.Get();
    const std::optional<engine::Bounds> bounds = engine::RenderedBounds(target);
    if (eye == nullptr || !bounds) {
        engine::Log::Warning(fmt::format(NothingLine, target.name));
        return std::nullopt;
    }
    const engine::ScreenInfo& screen = engine::Engine::Current().screen();
    const engine::Camera* level = engine::Camera::main();
    // Only the level camera's rotation is taken; its position and zoom play no part in the
    // picture.
    const engine::Quat facing =
        level != nullptr ? level->node().rotation() : engine::EulerRotation(ViewPitch, ViewYaw, 0);
    // The ratio matches the size drawn below, so the object is not stretched. The casts matter:
    // 1920 by 1080 gives about 1.78, where integer division would give 1.
    engine::FrameBounds(*eye, *bounds, facing, static_cast<float>(screen.width) / static_cast<float>(screen.height),
                        Margin);
    std::optional<engine::Bitmap> drawn = engine::RenderAlone(*eye, target, Layer(), screen.width, screen.height);
    if (!drawn) {
        engine::Log::Warning(fmt::format(NoPictureLine, target.name));
        return std::nullopt;
    }
    const std::optional<engine::PixelBox> shown = engine::VisibleBox(*drawn, Border);
    if (!shown) {
        engine::Log::Warning(fmt::format(UnseenLine, target.name));
        return std::nullopt;
    }
    // The box is measured in the full screen-sized drawing, not in the cropped picture that is
    // returned.
    box = *shown;
    engine::Log::Debug(fmt::format(BoxLine, target.name, box.top, box.right, box.bottom, box.left));
    return engine::Crop(*drawn, box);
}

}  // namespace game
