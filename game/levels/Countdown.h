#pragma once
// Countdown: a clock on the device's local date and time that expires at a target moment. It can be
// paused, resumed (the paused interval is added back) and extended.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/storage/DateTime.h"
#include "engine/storage/TimeSpan.h"

namespace game {

class Countdown : public engine::Component {
public:
    static constexpr std::string_view NodeName = "CountDown";

    /// A new root node "CountDown" with a countdown of `time`, started when playNow.
    static Countdown& Create(engine::TimeSpan time, bool playNow, bool destroyWhenDone);

    void OnUpdate() override;

    void Play();
    void AddTime(engine::TimeSpan t);
    void Pause();
    void Resume();
    /// May be negative once expired.
    engine::TimeSpan GetTimeLeft() const;

    engine::TimeSpan totalTime;
    engine::DateTime targetTime;
    bool isPlay = false;
    engine::Event<> OnComplete;
    engine::DateTime oldTime;
    bool autoKill = false;  // destroys its node when it expires
};

}  // namespace game
