#pragma once
// Frame clocks of the current engine. Scaled values follow timeScale; all are constant for the
// whole frame.

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: the platform's default pace
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    /// Takes effect from the next frame's delta. Negative values are refused (logged).
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static uint64_t frameCount();
};

}  // namespace engine
