#pragma once
// Timer: the play-time clock of the timed reward. It counts the time since the last claim across
// runs: each run adds the wall-clock time since it began to the total stored by the previous one,
// and the total is stored on every pause and resume. It lives for the whole run.

#include "engine/storage/DateTime.h"
#include "engine/storage/TimeSpan.h"
#include "game/core/SceneSingleton.h"

#include <string>

namespace game {

class Timer : public SceneSingleton<Timer> {
public:
    /// Starts this run's count from the stored total (a second clock removes itself).
    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    /// The total since the last claim. Never goes back: when the wall clock is set back, the count
    /// goes on from the total reached.
    engine::TimeSpan GetTimeOnline();
    /// Back to zero, stored at once.
    void ResetTime();

    engine::DateTime startTime;  // UTC: a change of zone or of summer time moves no play time
    std::string path = "time_reward";
    engine::TimeSpan timer;
    bool updated = false;
    engine::TimeSpan oldTime;

private:
    void Store();
};

}  // namespace game
