#pragma once
// TimerCountdown: the text counting down to the next free spin of the prize wheel, two hours after
// the period start stored under its key. When it runs out it wakes the component that waits for it.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/storage/DateTime.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

/// What a countdown wakes when it reaches zero.
class ICountDown {
public:
    virtual ~ICountDown() = default;
    virtual void OnNextDay() = 0;
};

class TimerCountdown : public engine::Component {
public:
    static constexpr double PeriodHours = 2;
    static constexpr std::string_view NextFreeKey = "next_free_spin";
    static constexpr std::string_view NextFreeText = "Next free spin";

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    /// Reads the period start; counting when there is one.
    void Start();

    /// Two-digit hours:minutes:seconds; zero for a span below zero.
    static std::string Clock(engine::TimeSpan left);

    std::string keyDayPast;
    engine::DateTime nextDay;
    engine::Handle<engine::Text> text;
    bool isStart = false;
    engine::Handle<engine::Component> targetCountDown;  // a component that is an ICountDown
    engine::Handle<engine::Node> blank;                 // shown while counting
    std::string nextFree;
};

}  // namespace game
