#pragma once
// Preference keys owned by localization, and the phrase keys the game's code asks for, which every
// shipped phrase table must hold.

#include <array>
#include <string_view>

namespace game {

/// ChangeLanguage: the language the player chose.
struct ChangeLanguagePrefKey {
    static constexpr std::string_view Language = "Language";
};

/// Phrases looked up by code (the interface's own texts are bound to their phrases in the scenes).
/// Building names and descriptions are keyed by each world's `tile` and are checked against the
/// catalogue instead.
inline constexpr std::array<std::string_view, 22> CodePhraseKeys{
    "ad_not_ready_yet",
    "check_internet",
    "not_enough_coins",
    "not_enough_gems",
    "record",
    "best_record",
    "new_record",
    "old_record",
    "claim_reward_!",
    "next_reward",
    "time_left",
    "played_more",
    "claim",
    "left",
    "spin",
    "next_free_spin",
    "minutes",
    "hours",
    "seconds",
    "coming_soon",
    "new_age",
    "big_map_progress",
};

/// A world's description phrase is its name's key followed by this.
inline constexpr std::string_view DescriptionSuffix = " description";

}  // namespace game
