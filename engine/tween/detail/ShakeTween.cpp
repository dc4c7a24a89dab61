/*
 * Builds a list of random offsets once, at construction, and afterwards only interpolates along
 * it. Capture stores the start angles, and Apply adds the offset for the current progress to them,
 * so errors do not build up from frame to frame.
 */
#include "engine/tween/detail/ShakeTween.h"

#include "engine/core/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// The waypoints use the base class's duration, already clamped to zero or more, rather than the
// raw option.
ShakeTween::ShakeTween(Getter<Quat> getter, Setter<Quat> setter, ShakeSettings settings, TweenRandom& random,
                       TweenOptions options)
    : TweenBase(std::move(options)),
      get(std::move(getter)),
      set(std::move(setter)),
      waypoints(Waypoints(static_cast<float>(duration), settings, random)) {
    UseLinearTime();
}

std::vector<Vec3> ShakeTween::Waypoints(float duration, const ShakeSettings& settings, TweenRandom& random) {
    // A vibrato of 10 over 0.5 s gives 5 points. The minimum of 2 keeps one kick before the
    // closing zero.
    const int count = std::max(2, static_cast<int>(std::floor(static_cast<float>(settings.vibrato) * duration)));
    const float halfSpread = std::abs(settings.randomness) / 2.0f;
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(count));
    float direction = random.Range(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
        // A randomness of 90 turns the direction by 135 to 225 degrees.
        if (i > 0) direction += 180.0f + random.Range(-halfSpread, halfSpread);
        // With 5 points the kicks fade as 1, 0.8, 0.6 and 0.4.
        const float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        const float magnitude = settings.strength * fade;
        const float radians = glm::radians(direction);
        points.emplace_back(magnitude * std::cos(radians), magnitude * std::sin(radians), 0.0f);
    }
    points.emplace_back(0.0f);
    return points;
}

Vec3 ShakeTween::OffsetAt(const std::vector<Vec3>& waypoints, float p) {
    const float count = static_cast<float>(waypoints.size());
    const float along = std::clamp(p, 0.0f, 1.0f) * count;
    // At p = 1 the index would be one past the end; the limit keeps the last segment, with a
    // fraction of 1. The list must not be empty, which Waypoints ensures.
    const std::size_t segment = std::min(waypoints.size() - 1, static_cast<std::size_t>(along));
    const Vec3 from = segment == 0 ? Vec3(0.0f) : waypoints[segment - 1];
    return from + (waypoints[segment] - from) * (along - static_cast<float>(segment));
}

void ShakeTween::Capture() {
    startRotation = get();
    startAngles = EulerAngles(startRotation);
}

void ShakeTween::Apply(float eased) { set(EulerRotation(startAngles + OffsetAt(waypoints, eased))); }

}  // namespace engine::detail
