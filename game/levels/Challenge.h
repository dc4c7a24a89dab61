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
