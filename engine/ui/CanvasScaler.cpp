/*
 * Computes the canvas scale from the screen size, or returns the constant factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (mode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 1600 x 600 screen against 800 x 600 with m = 0.5 gives logs 1 and 0, so the factor is
    // 2^0.5, about 1.41.
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    return std::exp2((1 - m) * logWidth + m * logHeight);
}

}  // namespace engine
