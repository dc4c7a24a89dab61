#pragma once
// ShakeTween: shakes a rotation by random pitch and yaw offsets that change direction about
// `vibrato` times a second, each kick roughly reversing the last; it ends exactly on the rotation
// it started from.

#include "engine/core/Math.h"
#include "engine/tween/detail/TweenBase.h"
#include "engine/tween/detail/TweenRandom.h"

#include <vector>

namespace engine::detail {

class ShakeTween final : public TweenBase {
public:
    ShakeTween(Getter<Quat> getter, Setter<Quat> setter, ShakeSettings settings, TweenRandom& random,
               TweenOptions options);

    /// Euler offsets (degrees) the shake passes through, one per segment of equal length; the last is 0.
    static std::vector<Vec3> Waypoints(float duration, const ShakeSettings& settings, TweenRandom& random);
    /// Offset at progress p in [0, 1] along the waypoints, starting from no offset.
    static Vec3 OffsetAt(const std::vector<Vec3>& waypoints, float p);

protected:
    void Capture() override;
    void Apply(float eased) override;
    void ApplyEnd() override { set(startRotation); }
    void ApplyStart() override { set(startRotation); }

private:
    Getter<Quat> get;
    Setter<Quat> set;
    std::vector<Vec3> waypoints;
    Quat startRotation = IdentityRotation();
    Vec3 startAngles{0.0f};
};

}  // namespace engine::detail
