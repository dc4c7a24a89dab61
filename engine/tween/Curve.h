#pragma once
// Curve: a keyframe curve authored by a designer (time, value and tangents per key), evaluated
// with cubic Hermite segments. Tweens use one as their ease; other systems may sample it directly.

#include <initializer_list>
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key, value per second
    float outTangent = 0;  // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<CurveKey> keyList);
    /// Keys are sorted by time; keys with equal times keep their order.
    explicit Curve(std::vector<CurveKey> keyList);

    /// Value at time; before the first key or after the last it holds that key's value. An empty
    /// curve is 0 everywhere.
    float Evaluate(float time) const;

    bool empty() const { return keys.empty(); }
    /// Time of the last key (0 for an empty curve).
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    const std::vector<CurveKey>& keyList() const { return keys; }

private:
    std::vector<CurveKey> keys;
};

}  // namespace engine
