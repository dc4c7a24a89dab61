#include "engine/core/Random.h"

#include "engine/loop/Engine.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

constexpr uint64_t LcgMultiplier = 6364136223846793005ull;
constexpr uint32_t ValueSteps = (1u << 24) - 1;  // Value() is k / ValueSteps for k in 0..ValueSteps

uint64_t SystemSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random(uint64_t seed, uint64_t stream) : increment((stream << 1u) | 1u) {
    NextUInt();
    state += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state;
    state = old * LcgMultiplier + increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int a, int b) {
    if (a >= b) return a;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Rejecting the lowest (2^32 mod span) outputs leaves every remainder equally likely.
    const uint32_t threshold = (0u - span) % span;
    uint32_t draw = NextUInt();
    while (draw < threshold) draw = NextUInt();
    return static_cast<int>(static_cast<int64_t>(a) + draw % span);
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8u) / static_cast<float>(ValueSteps); }

float Random::Range(float a, float b) {
    const float value = a + (b - a) * Value();
    // Rounding of (b - a) may step just past an end; the ends themselves are valid results.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

Vec2 Random::InsideUnitCircle() {
    // Rejection from the square keeps the draw exact on every machine (no sin/cos/sqrt).
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

RandomSource::RandomSource() : generator(SystemSeed()) {}

int Rng::Range(int a, int b) { return Engine::Current().randomSource().Range(a, b); }
float Rng::Range(float a, float b) { return Engine::Current().randomSource().Range(a, b); }
float Rng::Value() { return Engine::Current().randomSource().Value(); }
Vec2 Rng::InsideUnitCircle() { return Engine::Current().randomSource().InsideUnitCircle(); }

}  // namespace engine
