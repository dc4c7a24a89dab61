/*
 * Play time is the stored ticks plus the wall-clock time since startTime, worked out on demand by
 * GetTimeOnline().
 */
#include "game/rewards/Timer.h"

#include "game/economy/SaveSystem.h"

namespace game {

void Timer::OnCreate() {
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
    startTime = engine::DateTime::UtcNow();
    const int64_t stored = SaveSystem::Load<int64_t>(path);
    oldTime = engine::TimeSpan(stored > 0 ? stored : 0);  // a damaged negative total counts as none
    timer = oldTime;
}

engine::TimeSpan Timer::GetTimeOnline() {
    const engine::DateTime now = engine::DateTime::UtcNow();
    // With the clock set back, now - startTime would be negative, so the total last reached
    // becomes the new base and counting goes on from now.
    if (now < startTime) {
        oldTime = timer;
        startTime = now;
    }
    timer = oldTime + (now - startTime);
    return timer;
}

void Timer::ResetTime() {
    startTime = engine::DateTime::UtcNow();
    oldTime = engine::TimeSpan();
    Store();
}

void Timer::Store() { SaveSystem::Save<int64_t>(path, GetTimeOnline().ticks()); }

void Timer::OnApplicationPause(bool) { Store(); }

}  // namespace game
