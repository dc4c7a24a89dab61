#pragma once
// JumpTween: moves a position to an end point in a number of hops of a given height. Progress
// along the way follows the tween's ease; each hop is a parabola in that eased progress, and the
// height difference to the end point eases out on top of it.

#include "engine/core/Math.h"
#include "engine/tween/detail/TweenBase.h"

namespace engine::detail {

class JumpTween final : public TweenBase {
public:
    JumpTween(Getter<Vec3> getter, Setter<Vec3> setter, const Vec3& endPoint, float height, int jumps,
              TweenOptions options);

    /// Position at eased progress s for a jump from `from` to `to`.
    static Vec3 PositionAt(const Vec3& from, const Vec3& to, float height, int jumps, float s);

protected:
    void Capture() override { start = get(); }
    void Apply(float eased) override { set(PositionAt(start, end, hopHeight, hops, eased)); }
    void ApplyEnd() override { set(end); }
    void ApplyStart() override { set(start); }

private:
    Getter<Vec3> get;
    Setter<Vec3> set;
    Vec3 start{0.0f};
    Vec3 end;
    float hopHeight;
    int hops;
};

}  // namespace engine::detail
