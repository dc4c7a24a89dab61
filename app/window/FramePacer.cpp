#include "app/window/FramePacer.h"

#include <algorithm>
#include <thread>

namespace app {

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point until) { std::this_thread::sleep_until(until); }) {}

FramePacer::FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil)
    : clock(std::move(now)), sleep(std::move(sleepUntil)) {}

double FramePacer::NextFrame(int targetFrameRate, bool displaySynced) {
    const int rate = targetFrameRate > 0 ? targetFrameRate : DefaultFrameRate;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    Clock::time_point now = clock();
    if (!started) {
        started = true;
        last = now;
        due = now + period;
        return 0;
    }
    const bool displayHoldsPace = displaySynced && rate >= DefaultFrameRate;
    if (!displayHoldsPace && now < due) {
        sleep(due);
        now = clock();
    }
    // The next frame is due one period after this one was, unless this one came late: a late frame
    // starts the count afresh instead of bunching the following frames up.
    due = now - due > period ? now + period : due + period;
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    return std::min(seconds, LongestFrameSeconds);
}

}  // namespace app
