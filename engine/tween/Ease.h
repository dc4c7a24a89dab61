#pragma once
// Easing curves of the tweens: each maps normalised time t in [0, 1] to eased progress, exactly 0
// at t = 0 and exactly 1 at t = 1. Overshooting curves (back, elastic) leave [0, 1] in between.

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,  // the default of every value tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress at normalised time t; t is not clamped.
float ApplyEase(Ease ease, float t);

}  // namespace engine
