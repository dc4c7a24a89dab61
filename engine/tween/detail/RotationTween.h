#pragma once
// RotationTween: turns a rotation to Euler target angles the short way round, per axis, and ends
// exactly on the rotation of the target angles.

#include "engine/core/Math.h"
#include "engine/tween/detail/TweenBase.h"

namespace engine::detail {

/// Per-axis turn from start angles (read back in [0, 360)) to target angles, each wrapped into
/// (-180, 180].
Vec3 ShortestTurn(const Vec3& startDegrees, const Vec3& targetDegrees);

class RotationTween final : public TweenBase {
public:
    RotationTween(Getter<Quat> getter, Setter<Quat> setter, const Vec3& targetDegrees, TweenOptions options);

protected:
    void Capture() override;
    void Apply(float eased) override;
    void ApplyEnd() override;
    void ApplyStart() override;

private:
    Getter<Quat> get;
    Setter<Quat> set;
    Vec3 target;
    Quat startRotation = IdentityRotation();
    Vec3 startAngles{0.0f};
    Vec3 turn{0.0f};
};

}  // namespace engine::detail
