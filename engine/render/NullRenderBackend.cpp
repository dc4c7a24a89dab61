/*
 * Records camera views instead of drawing them. BeginFrame empties the list being built,
 * DrawCamera appends to it, and EndFrame publishes it as the last finished frame. Clear colours
 * are kept per target, with null standing for the screen, and they outlive the frame so that
 * ReadPixels can use them later.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    screenPixelsWide = screenWidth;
    screenPixelsHigh = screenHeight;
    drawing.clear();
}

void NullRenderBackend::DrawCamera(const CameraView& view) {
    drawing.push_back(view);
    TargetState& state = StateOf(view.target, view.pixelWidth, view.pixelHeight);
    // Other clear modes leave the remembered colour alone, so an earlier solid clear still shows
    // in ReadPixels.
    if (view.clear == CameraClear::SolidColor) {
        state.clear = view.background;
        state.cleared = true;
    }
}

void NullRenderBackend::EndFrame() {
    ++frames;
    // Swapping hands over the list without copying the views; the previous frame's list is then
    // emptied for reuse.
    finished.swap(drawing);
    drawing.clear();
}

NullRenderBackend::TargetState& NullRenderBackend::StateOf(const RenderTexture* target, int width, int height) {
    for (TargetState& state : targets) {
        if (state.target != target) continue;
        state.width = width;
        state.height = height;
        return state;
    }
    targets.push_back({target, width, height, Color{0, 0, 0, 0}, false});
    // The reference holds only until the next new target, since push_back may move the entries.
    return targets.back();
}

std::optional<PixelBuffer> NullRenderBackend::ReadPixels(const RenderTexture* target) {
    PixelBuffer pixels;
    pixels.width = target ? target->width() : screenPixelsWide;
    pixels.height = target ? target->height() : screenPixelsHigh;
    Color fill{0, 0, 0, 0};
    for (const TargetState& state : targets)
        if (state.target == target && state.cleared) fill = state.clear;
    const auto channel = [](float value) {
        // Clamping first keeps the result within a byte: 0.5 gives 127.5, rounded to 128, and 2.0
        // gives 255.
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    const uint8_t texel[4] = {channel(fill.r), channel(fill.g), channel(fill.b), channel(fill.a)};
    // A negative size counts as 0 before the cast, which would otherwise make it enormous.
    pixels.rgba.resize(static_cast<std::size_t>(std::max(0, pixels.width)) *
                       static_cast<std::size_t>(std::max(0, pixels.height)) * 4);
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = texel[i % 4];
    return pixels;
}

}  // namespace engine
