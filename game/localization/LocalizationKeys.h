#pragma once
// Preference keys owned by localization.

#include <string_view>

namespace game {

/// ChangeLanguage: the language the player chose.
struct ChangeLanguagePrefKey {
    static constexpr std::string_view Language = "Language";
};

}  // namespace game
