#pragma once
// Random numbers. `Random` is a small deterministic generator (PCG32, XSH-RR output on a 64-bit
// LCG) whose whole algorithm, draw mappings included, is written out here, so one seed gives the
// same numbers on every run and every device. `StableHash` turns a text into such a seed.
// `RandomSource` is the engine's general, unseeded source; tests seed it.

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace engine {

/// 32-bit FNV-1a of the text's bytes (offset basis 0x811C9DC5, prime 0x01000193). Fixed forever:
/// saved progress depends on the facings it seeds.
constexpr uint32_t StableHash(std::string_view text) {
    uint32_t hash = 0x811C9DC5u;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x01000193u;
    }
    return hash;
}

/// Deterministic generator: the same seed (and stream) gives the same sequence everywhere.
class Random {
public:
    /// Stream used when none is given; any odd or even value selects one of 2^63 sequences.
    static constexpr uint64_t DefaultStream = 0xDA3E39CB94B95BDBull;

    explicit Random(uint64_t seed, uint64_t stream = DefaultStream);

    /// The next raw 32-bit output.
    uint32_t NextUInt();
    /// Uniform integer in [a, b): b is excluded. Returns a when a >= b.
    int Range(int a, int b);
    /// Uniform in [a, b], both ends included (also when b < a: then in [b, a]).
    float Range(float a, float b);
    /// Uniform in [0, 1], both ends included (2^24 evenly spaced values).
    float Value();
    /// Uniform point of the closed unit disk.
    Vec2 InsideUnitCircle();

private:
    uint64_t state = 0;
    uint64_t increment = 0;
};

/// The engine's general random source (shuffles, bonus draws, icon offsets): seeded from the
/// system at construction, so runs differ; `Seed` makes it repeatable for tests and replays.
class RandomSource {
public:
    RandomSource();
    explicit RandomSource(uint64_t seed) : generator(seed) {}

    void Seed(uint64_t seed) { generator = Random(seed); }

    uint32_t NextUInt() { return generator.NextUInt(); }
    int Range(int a, int b) { return generator.Range(a, b); }
    float Range(float a, float b) { return generator.Range(a, b); }
    float Value() { return generator.Value(); }
    Vec2 InsideUnitCircle() { return generator.InsideUnitCircle(); }

private:
    Random generator;
};

/// Draws from the current engine's random source (main thread only).
class Rng {
public:
    /// Uniform integer in [a, b): b is excluded. Returns a when a >= b.
    static int Range(int a, int b);
    /// Uniform in [a, b], both ends included.
    static float Range(float a, float b);
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform point of the closed unit disk.
    static Vec2 InsideUnitCircle();
};

}  // namespace engine
