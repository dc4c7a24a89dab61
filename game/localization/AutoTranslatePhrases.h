#pragma once
// The phrase tool: fills the entries that the phrase tables of the content folder lack for some
// keys with machine translations of the start language's text, through AutoTranslate, and writes
// the language files back. An authoring step run from the command line; the game never runs it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PhraseFill {
    std::vector<std::string> filled;    // "KEY (Language)" for every entry written
    std::vector<std::string> problems;  // one line for every key or language left as it was
};

/// The translation service's language code of one of the tables' languages ("Russian" -> "ru").
std::optional<std::string_view> TranslationLanguageCode(std::string_view language);

/// The translation service's address stored in settings.json under "translation"."endpoint", with
/// no trailing '/'; empty when the file does not name one.
std::string TranslationEndpoint(const std::filesystem::path& settingsFile);

/// For each key, asks `endpoint` for the start language's text in every language of `folder`
/// whose file lacks the key (or holds it empty), runs frames through `runFrame` until every answer
/// is in, and adds the translations received to the language files. Entries already there, and
/// entries whose request failed, stay as they are. Runs in the current engine.
PhraseFill FillMissingPhrases(const std::filesystem::path& folder, const std::vector<std::string>& keys,
                              const std::string& endpoint, const std::function<void()>& runFrame);

}  // namespace game
