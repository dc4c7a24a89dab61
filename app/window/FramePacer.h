#pragma once
// FramePacer: keeps the main loop to the game's frame rate. It measures the real time between
// frames and, unless the display's refresh already holds the pace, waits out what is left of the
// frame. The clock and the wait are injectable so the pacing can be checked without waiting.

#include <chrono>
#include <functional>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// The pace when the game asks for none (a target frame rate of 0 or less).
    static constexpr int DefaultFrameRate = 60;
    /// A frame longer than this counts as this long (a stop in a debugger, a dragged window).
    static constexpr double LongestFrameSeconds = 0.25;

    FramePacer();
    FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil);

    /// Call once a frame before running it: waits until the frame is due and returns the real
    /// seconds since the previous frame (0 for the first). With displaySynced the wait is left to
    /// the display unless the target is slower than it.
    double NextFrame(int targetFrameRate, bool displaySynced);

private:
    std::function<Clock::time_point()> clock;
    std::function<void(Clock::time_point)> sleep;
    bool started = false;
    Clock::time_point last{};
    Clock::time_point due{};
};

}  // namespace app
