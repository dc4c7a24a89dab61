/*
 * Computes a point on a hopping path from eased progress alone: level movement is linear, and the
 * hops are added to a separately eased climb.
 */
#include "engine/tween/detail/JumpTween.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

JumpTween::JumpTween(Getter<Vec3> getter, Setter<Vec3> setter, const Vec3& endPoint, float height, int jumps,
                     TweenOptions options)
    : TweenBase(std::move(options)),
      get(std::move(getter)),
      set(std::move(setter)),
      end(endPoint),
      hopHeight(height),
      hops(std::max(1, jumps)) {}

Vec3 JumpTween::PositionAt(const Vec3& from, const Vec3& to, float height, int jumps, float s) {
    const float hopTime = static_cast<float>(jumps) * s;
    const float phase = hopTime - std::floor(hopTime);  // 0 at every landing, so the last one adds nothing
    // Peaks at exactly height in mid-hop: with 2 jumps and s = 0.25, phase is 0.5 and 4 * 0.5 *
    // 0.5 gives 1.
    const float rise = height * 4.0f * phase * (1.0f - phase);
    // Climbs faster early on: s = 0.5 already covers 0.75 of the height difference.
    const float climb = s * (2.0f - s);
    return Vec3(from.x + (to.x - from.x) * s, from.y + rise + (to.y - from.y) * climb, from.z + (to.z - from.z) * s);
}

}  // namespace engine::detail
