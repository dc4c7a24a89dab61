/*
 * Loads a stored moment, adds the period to it and writes the time left to the label each frame
 * until it runs out, then calls the waiting component once.
 */
#include "game/rewards/TimerCountdown.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/localization/Translation.h"
#include "game/rewards/StoredMoment.h"

#include <fmt/format.h>

namespace game {

std::string TimerCountdown::Clock(engine::TimeSpan left) {
    const int64_t seconds = left.ticks() > 0 ? left.ticks() / engine::TimeSpan::TicksPerSecond : 0;
    // 7199 seconds give 01:59:59: 7199 / 3600 = 1, 119 % 60 = 59 and 7199 % 60 = 59.
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void TimerCountdown::OnEnable() {
    nextFree = Translation::Get(NextFreeKey, NextFreeText);
    Translation::LanguageChanged().Add(this, [this] { nextFree = Translation::Get(NextFreeKey, NextFreeText); });
}

void TimerCountdown::OnDisable() { Translation::LanguageChanged().Remove(this); }

void TimerCountdown::Start() {
    const std::optional<engine::DateTime> start = StoredMoment::Load(keyDayPast);
    isStart = start.has_value();
    if (isStart) nextDay = start->Add(engine::TimeSpan::FromHours(PeriodHours));
}

void TimerCountdown::OnUpdate() {
    engine::Text* label = text.Get();
    if (!isStart) {
        if (engine::Node* cover = blank.Get()) cover->SetActive(false);
        if (label) label->text.clear();
        return;
    }
    const engine::TimeSpan left = nextDay - engine::DateTime::Now();
    if (label) label->text = nextFree + ": " + Clock(left);
    if (left.ticks() <= 0) {
        // Cleared before the call, so the target is woken once per count, and a Start() made from
        // inside OnNextDay() is not undone.
        isStart = false;
        if (auto* target = dynamic_cast<ICountDown*>(targetCountDown.Get())) target->OnNextDay();
    }
    if (engine::Node* cover = blank.Get()) cover->SetActive(true);
}

}  // namespace game
