#pragma once
// Translation: the game's phrase library. It holds the phrase tables of every language, the
// current language and the notification raised when that language changes; every text the player
// reads comes through Get. Shared by the whole run and reset only by the test fixture. Until
// tables are installed, every key is missing, so a lookup gives its fallback (or "" without one).

#include "engine/core/Event.h"
#include "game/localization/PhraseTables.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class Translation {
public:
    /// Named tokens replaced in a phrase: {"hour", "1"} turns "{hour}h" into "1h".
    using Tokens = std::vector<std::pair<std::string_view, std::string>>;

    static constexpr std::string_view LoadedLine = "Translation: {0} language(s) loaded from {1}, current {2}";
    static constexpr std::string_view UnknownLanguageLine =
        "Translation: no phrase table for language '{0}'; staying with '{1}'";

    /// The phrase of key in the current language; fallback when the key is missing there, and ""
    /// without a fallback.
    static std::string Get(std::string_view key, std::optional<std::string_view> fallback = std::nullopt);
    /// The same with every "{name}" of tokens replaced by its value.
    static std::string Get(std::string_view key, std::optional<std::string_view> fallback, const Tokens& tokens);

    static const std::string& CurrentLanguage();
    /// Makes language current and raises LanguageChanged when it differs. An unknown language is
    /// logged and changes nothing (false).
    static bool SetCurrentLanguage(std::string_view language);
    /// The tables' languages, in their authored order.
    static std::vector<std::string> Languages();
    /// Raised after the current language changed; texts re-draw themselves from it.
    static engine::Event<>& LanguageChanged();

    /// Installs the tables; the current language becomes their start language, announced as a change.
    static void Use(PhraseTables tables);
    /// Loads the tables of the content folder's localization folder and installs them; every
    /// problem is logged (a broken file leaves its language out, a broken index loads nothing).
    static bool LoadFrom(const std::filesystem::path& folder);
    /// The folder the tables came from; the font table is read from there too. Empty before LoadFrom.
    static const std::filesystem::path& Folder();
    /// Forgets tables, language, folder and listeners; for the test fixture.
    static void Reset();
};

/// Replaces every "{name}" of tokens in text by its value.
std::string ReplaceTokens(std::string_view text, const Translation::Tokens& tokens);

}  // namespace game
