/*
 * Shapes a punch as a sine swing whose size shrinks linearly to zero, after bringing the caller's
 * settings into range.
 */
#include "engine/tween/detail/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

PunchTween::PunchTween(Getter<Vec3> getter, Setter<Vec3> setter, const Vec3& punchVector, PunchSettings settings,
                       TweenOptions options)
    : TweenBase(std::move(options)),
      get(std::move(getter)),
      set(std::move(setter)),
      punch(punchVector),
      shape(settings) {
    // With 0 the sine would stay at 0 and nothing would move.
    shape.vibrato = std::max(1, shape.vibrato);
    shape.elasticity = std::clamp(shape.elasticity, 0.0f, 1.0f);
    UseLinearTime();
}

float PunchTween::Swing(float p, int vibrato, float elasticity) {
    constexpr float Pi = 3.14159265358979f;
    const float swing = std::sin(Pi * static_cast<float>(vibrato) * p) * (1.0f - p);
    // Only the opposite side is scaled: with vibrato 2, elasticity 0.5 and p = 0.75, swing is
    // -0.25 and becomes -0.125.
    return swing < 0.0f ? swing * elasticity : swing;
}

}  // namespace engine::detail
