#pragma once
// TranslationTime: the short "hours:minutes:seconds" text of the reward clocks in the current
// language. Its three patterns are shared by every clock and read again whenever the language
// changes while a TranslationTime is enabled.

#include "engine/scene/Component.h"
#include "engine/storage/TimeSpan.h"

#include <string>
#include <string_view>

namespace game {

class TranslationTime : public engine::Component {
public:
    static constexpr std::string_view MinutesKey = "minutes";
    static constexpr std::string_view HoursKey = "hours";
    static constexpr std::string_view SecondsKey = "seconds";
    static constexpr std::string_view HoursFallback = "{hour}h";
    static constexpr std::string_view SecondsFallback = "{seconds}s";

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Component* CloneInto(engine::Node& target) const override;

    /// Reads the three patterns of the current language into the shared texts.
    static void LoadPatterns();
    /// Hours, minutes and seconds components of t, each unpadded in its pattern, joined by ":".
    /// Days are not shown: 25 h reads as 1 hour.
    static std::string GetTimeFormat(engine::TimeSpan t);

    /// Back to the patterns before any language was read; for the test fixture.
    static void ResetPatterns();

    static inline std::string minutes;
    static inline std::string seconds{SecondsFallback};
    static inline std::string hours{HoursFallback};

private:
    void OnLanguageChanged();
};

}  // namespace game
