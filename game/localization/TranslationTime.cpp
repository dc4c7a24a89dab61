/*
 * Builds the clock text from three phrase patterns held in static strings, so one load serves
 * every caller of GetTimeFormat. Creating a component reads them, and an enabled one reads them
 * again on each language change; GetTimeFormat itself only fills in the numbers.
 */
#include "game/localization/TranslationTime.h"

#include "engine/scene/Node.h"
#include "game/localization/Translation.h"

namespace game {

void TranslationTime::OnCreate() { LoadPatterns(); }

void TranslationTime::OnEnable() { Translation::LanguageChanged().Add(this, &TranslationTime::OnLanguageChanged); }

void TranslationTime::OnDisable() { Translation::LanguageChanged().Remove(this, &TranslationTime::OnLanguageChanged); }

engine::Component* TranslationTime::CloneInto(engine::Node& target) const {
    return &target.AddComponent<TranslationTime>();
}

void TranslationTime::OnLanguageChanged() { LoadPatterns(); }

void TranslationTime::LoadPatterns() {
    // This pattern alone has no fallback: when the phrase is missing it becomes empty, and
    // GetTimeFormat then puts nothing between its two colons.
    minutes = Translation::Get(MinutesKey);
    hours = Translation::Get(HoursKey, HoursFallback);
    seconds = Translation::Get(SecondsKey, SecondsFallback);
}

void TranslationTime::ResetPatterns() {
    minutes.clear();
    hours = HoursFallback;
    seconds = SecondsFallback;
}

std::string TranslationTime::GetTimeFormat(engine::TimeSpan t) {
    const std::string h = ReplaceTokens(hours, {{"hour", std::to_string(t.hours())}});
    const std::string m = ReplaceTokens(minutes, {{"value", std::to_string(t.minutes())}});
    const std::string s = ReplaceTokens(seconds, {{"seconds", std::to_string(t.seconds())}});
    return h + ":" + m + ":" + s;
}

}  // namespace game
