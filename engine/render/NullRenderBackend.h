#pragma once
// NullRenderBackend: the back-end of headless runs and tests. It draws nothing but keeps the
// draw lists of the last frame, so tests can see what each camera would have drawn and in which
// order. Reading pixels gives the target's size filled with the clear colour of the last solid
// colour clear drawn into it (transparent black otherwise), since no geometry is ever drawn.

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraView& view) override;
    void EndFrame() override;
    std::optional<PixelBuffer> ReadPixels(const RenderTexture* target) override;

    /// Frames completed (EndFrame calls).
    uint64_t frameCount() const { return frames; }
    /// The camera views of the last completed frame, in the order they were drawn.
    const std::vector<CameraView>& lastFrame() const { return finished; }

private:
    struct TargetState {
        const RenderTexture* target;
        int width, height;
        Color clear;
        bool cleared;
    };
    TargetState& StateOf(const RenderTexture* target, int width, int height);

    uint64_t frames = 0;
    int screenPixelsWide = 0, screenPixelsHigh = 0;
    std::vector<CameraView> drawing;
    std::vector<CameraView> finished;
    std::vector<TargetState> targets;
};

}  // namespace engine
