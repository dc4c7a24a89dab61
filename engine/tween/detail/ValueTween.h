#pragma once
// ValueTween<T>: a float, vector or colour moved from its value at start to an end value through
// a getter and a setter, per component and unclamped.

#include "engine/core/Math.h"
#include "engine/tween/detail/TweenBase.h"

namespace engine::detail {

inline float Blend(float from, float to, float eased) { return from + (to - from) * eased; }
inline Vec2 Blend(const Vec2& from, const Vec2& to, float eased) { return from + (to - from) * eased; }
inline Vec3 Blend(const Vec3& from, const Vec3& to, float eased) { return from + (to - from) * eased; }
inline Color Blend(const Color& from, const Color& to, float eased) {
    return Color{Blend(from.r, to.r, eased), Blend(from.g, to.g, eased), Blend(from.b, to.b, eased),
                 Blend(from.a, to.a, eased)};
}

template <class T>
class ValueTween final : public TweenBase {
public:
    ValueTween(Getter<T> getter, Setter<T> setter, const T& endValue, TweenOptions options)
        : TweenBase(std::move(options)), get(std::move(getter)), set(std::move(setter)), end(endValue) {}

protected:
    void Capture() override { start = get(); }
    void Apply(float eased) override { set(Blend(start, end, eased)); }
    void ApplyEnd() override { set(end); }
    void ApplyStart() override { set(start); }

private:
    Getter<T> get;
    Setter<T> set;
    T start{};
    T end;
};

}  // namespace engine::detail
