/*
 * Maps a tween's progress from 0 to 1 onto an eased progress. ApplyEase answers the two end points
 * itself and leaves the rest to Curve, which computes simple shapes in place and calls helpers for
 * the back, elastic and bounce ones. Back and elastic curves leave the 0 to 1 range on the way, so
 * code using the result must accept that.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Overshoot = 1.70158f;  // back curves; also the elastic amplitude
constexpr float InOutOvershoot = Overshoot * 1.525f;
constexpr float ElasticPeriod = 0.3f;  // as a fraction of the duration
constexpr float InOutElasticPeriod = 0.45f;

// Four parabolas of the same steepness; K is 2.75 squared, so the first reaches 1 at t = 1/2.75.
// Each later arc is shifted to its own low point and raised so that it meets its neighbour at 1.
// For t = 0.5 the second arc gives 7.5625 * 0.04545^2 + 0.75, about 0.7656.
float OutBounce(float t) {
    constexpr float K = 7.5625f;
    if (t < 1.0f / 2.75f) return K * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return K * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return K * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return K * t * t + 0.984375f;
}

/// Phase shift of the elastic wave for the stock amplitude (which is above 1).
float ElasticShift(float period) { return period / (2 * Pi) * std::asin(1 / Overshoot); }

// The phase shift makes the sine equal -1/Overshoot at u = 0, so the curve arrives at 1 when t is
// 1. At t = 0 a small remainder of the wave is left, which ApplyEase hides.
float InElastic(float t) {
    const float u = t - 1;
    return -(Overshoot * std::exp2(10 * u) * std::sin((u - ElasticShift(ElasticPeriod)) * 2 * Pi / ElasticPeriod));
}

float OutElastic(float t) {
    return Overshoot * std::exp2(-10 * t) * std::sin((t - ElasticShift(ElasticPeriod)) * 2 * Pi / ElasticPeriod) + 1;
}

float InOutElastic(float t) {
    // u runs from -1 to 1 and the wave grows, then decays around u = 0, where both halves give
    // 0.5.
    const float u = 2 * t - 1;
    const float wave = std::sin((u - ElasticShift(InOutElasticPeriod)) * 2 * Pi / InOutElasticPeriod);
    if (u < 0) return -0.5f * Overshoot * std::exp2(10 * u) * wave;
    return 0.5f * Overshoot * std::exp2(-10 * u) * wave + 1;
}

float InOutBack(float t) {
    float u = 2 * t;
    // Negative for the early part of the half: t = 0.25 gives u = 0.5 and about -0.1. Both halves
    // meet at 0.5.
    if (u < 1) return 0.5f * u * u * ((InOutOvershoot + 1) * u - InOutOvershoot);
    u -= 2;
    return 0.5f * (u * u * ((InOutOvershoot + 1) * u + InOutOvershoot) + 2);
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return (t - 1) * (t - 1) * (t - 1) + 1;
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 4 * (t - 1) * (t - 1) * (t - 1) + 1;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            // t - 1 is negative here; an even power loses the sign and is subtracted from 1, while
            // the odd powers of the cubic and quint curves keep it and are added.
            return 1 - std::pow(t - 1, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * std::pow(t - 1, 4.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return std::pow(t - 1, 5.0f) + 1;
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.0f) : 16 * std::pow(t - 1, 5.0f) + 1;
        case Ease::InSine:
            return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(Pi * t)) / 2;
        case Ease::InExpo:
            // Starts at 2^-10, about 0.001, rather than 0, so it relies on ApplyEase for the exact
            // start.
            return std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(10 - 20 * t);
        case Ease::InCirc:
            // The roots of the circular curves need t within 0 to 1; further out they can turn
            // NaN.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (1 + std::sqrt(1 - (2 * t - 2) * (2 * t - 2))) / 2;
        case Ease::InBack:
            return t * t * ((Overshoot + 1) * t - Overshoot);
        case Ease::OutBack:
            return (t - 1) * (t - 1) * ((Overshoot + 1) * (t - 1) + Overshoot) + 1;
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            // The falling bounce played backwards and upside down, so both directions share the
            // arcs in OutBounce.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    // Reached only by a value that matches no case, which then eases linearly.
    return t;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // Every curve lands exactly on its end points, so a finished tween sits on its end value.
    if (t == 0.0f) return 0.0f;
    // Only exactly 0 and 1 are caught; t is not clamped, so other values go to the formulas as
    // they are.
    if (t == 1.0f) return 1.0f;
    return Curve(ease, t);
}

}  // namespace engine
