/*
 * Keeps keys in time order and interpolates between the two that surround the requested time. The
 * constructors sort once, and Evaluate's binary search depends on that order.
 */
#include "engine/tween/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::initializer_list<CurveKey> keyList) : Curve(std::vector<CurveKey>(keyList)) {}

Curve::Curve(std::vector<CurveKey> keyList) : keys(std::move(keyList)) {
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // The checks above leave a key on both sides, with a.time <= time < b.time, so span is above
    // zero even where keys share a time.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span scales them to the segment. With flat keys (0,
    // 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
