#pragma once
// CanvasScaler: how big a canvas unit is on screen. With ScaleWithScreenSize one canvas unit is
// scaleFactor screen pixels, blending the width and height ratios to the reference resolution in
// log space: 2^((1 - m) * log2(W / Rw) + m * log2(H / Rh)); with match 0 the canvas is exactly the
// reference width wide.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CanvasScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler final : public Component {
public:
    /// The factor for the current screen.
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    bool scalesWithScreenSize() const { return mode == CanvasScaleMode::ScaleWithScreenSize; }

    // Scene configuration
    CanvasScaleMode mode = CanvasScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0;   // 0 matches the width, 1 the height
    float constantScaleFactor = 1;  // ConstantPixelSize
};

}  // namespace engine
