#pragma once
// PunchTween: kicks a vector (scale or position) by a punch vector and lets it swing back to its
// base, dying out linearly; it ends exactly on the base value.

#include "engine/core/Math.h"
#include "engine/tween/detail/TweenBase.h"

namespace engine::detail {

class PunchTween final : public TweenBase {
public:
    PunchTween(Getter<Vec3> getter, Setter<Vec3> setter, const Vec3& punchVector, PunchSettings settings,
               TweenOptions options);

    /// Offset factor at progress p in [0, 1]: 0 at both ends.
    static float Swing(float p, int vibrato, float elasticity);

protected:
    void Capture() override { base = get(); }
    void Apply(float eased) override { set(base + punch * Swing(eased, shape.vibrato, shape.elasticity)); }
    void ApplyEnd() override { set(base); }
    void ApplyStart() override { set(base); }

private:
    Getter<Vec3> get;
    Setter<Vec3> set;
    Vec3 base{0.0f};
    Vec3 punch;
    PunchSettings shape;
};

}  // namespace engine::detail
