/*
 * Keeps a deadline instead of a running count: OnUpdate compares targetTime with the current time,
 * and pausing only notes when it began.
 */
#include "game/levels/Countdown.h"

#include "engine/scene/Node.h"

namespace game {

Countdown& Countdown::Create(engine::TimeSpan time, bool playNow, bool destroyWhenDone) {
    Countdown& clock = engine::Node::Create(std::string(NodeName)).AddComponent<Countdown>();
    clock.totalTime = time;
    clock.autoKill = destroyWhenDone;
    if (playNow) clock.Play();
    return clock;
}

void Countdown::OnUpdate() {
    if (!isPlay || engine::DateTime::Now() < targetTime) return;
    OnComplete.Invoke();
    Pause();
    isPlay = false;
    if (autoKill) node().Destroy();
}

void Countdown::Play() {
    targetTime = engine::DateTime::Now() + totalTime;
    isPlay = true;
}

void Countdown::AddTime(engine::TimeSpan t) { targetTime = targetTime + t; }

void Countdown::Pause() {
    oldTime = engine::DateTime::Now();
    isPlay = false;
}

void Countdown::Resume() {
    // Example: target 12:01:00, paused at 12:00:20 and resumed at 12:00:50. The 30 seconds in
    // between move the target to 12:01:30, so 40 seconds remain, as before.
    targetTime = targetTime + (engine::DateTime::Now() - oldTime);
    isPlay = true;
}

engine::TimeSpan Countdown::GetTimeLeft() const { return targetTime - engine::DateTime::Now(); }

}  // namespace game
