#pragma once
// TweenRandom: the small seeded generator behind shakes, so a run with the same inputs shakes the
// same way. Only the look of a shake depends on it.

#include <cstdint>

namespace engine::detail {

class TweenRandom {
public:
    static constexpr uint64_t DefaultSeed = 0x5eed'7ee7'0000'0001ULL;
    explicit TweenRandom(uint64_t seed = DefaultSeed) : state(seed) {}

    /// Uniform in [low, high).
    float Range(float low, float high) {
        const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24);
        return low + (high - low) * unit;
    }

private:
    uint64_t Next() {  // splitmix64
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    uint64_t state;
};

}  // namespace engine::detail
