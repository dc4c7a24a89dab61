#pragma once
// Challenge: the clock of a challenge level. It counts 3, 2, 1, 0 in, then runs the countdown of
// the world's time; when the time runs out it tells the level interface, the tray and the generator.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/storage/TimeSpan.h"

namespace engine {
class Text;
}

namespace game {

class Countdown;

class Challenge : public engine::Component {
public:
    static constexpr std::string_view NodeName = "Challenge";

    /// A new root node "Challenge" carrying one.
    static Challenge& Create();

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    /// Creates the countdown of that span (not started) and listens for its end.
    void Init(engine::TimeSpan countdownSpan);
    /// The add-time button: spends one extra-time item when the wallet holds one, otherwise
    /// offers a rewarded video under the placement "add_time".
    void AddTime();
    /// Grants the extra time: extends and resumes the clock, hides the fail panel (a watched video
    /// counts on it) and refreshes the time left again.
    void Call(bool isWatch);

    static constexpr std::string_view AddTimePlacement = "add_time";
    int extraSeconds = 30;  // time one item or one video buys

    engine::Handle<engine::Text> text;           // count-in label
    engine::Handle<engine::Text> countdownText;  // time-left label
    engine::Handle<Countdown> countdown;
    bool isStart = false;

private:
    void OnTimeOut();
    void HideTimeLeft();
    engine::Routine CountIn();
    engine::Routine RefreshTimeLeft();
};

}  // namespace game
