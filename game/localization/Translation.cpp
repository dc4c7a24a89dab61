/*
 * Holds one set of phrase tables, the current language and the source folder for the whole
 * program, in a static Library behind Translation's methods. LoadFrom reads a folder and passes
 * the tables to Use; Get answers from them in the current language. New tables and a switch of
 * language fire one shared event, which LocalizedText and FontDetect listen to.
 */
#include "game/localization/Translation.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace game {
namespace {

struct Library {
    PhraseTables tables;
    std::string current;
    std::filesystem::path folder;
    engine::Event<> changed;
};

Library& Shared() {
    static Library library;
    return library;
}

}  // namespace

std::string ReplaceTokens(std::string_view text, const Translation::Tokens& tokens) {
    std::string result(text);
    for (const auto& [name, value] : tokens) {
        // Doubled braces are literal in fmt, so the name "count" gives the token "{count}".
        const std::string token = fmt::format("{{{}}}", name);
        // The search resumes after the inserted value, so a value that contains its own token
        // can't loop forever: "{n}" with the value "{n}" is replaced once.
        for (std::size_t at = result.find(token); at != std::string::npos; at = result.find(token, at + value.size()))
            result.replace(at, token.size(), value);
    }
    return result;
}

std::string Translation::Get(std::string_view key, std::optional<std::string_view> fallback) {
    const Library& library = Shared();
    if (const std::optional<std::string_view> phrase = library.tables.Phrase(library.current, key))
        return std::string(*phrase);
    return fallback ? std::string(*fallback) : std::string();
}

std::string Translation::Get(std::string_view key, std::optional<std::string_view> fallback, const Tokens& tokens) {
    return ReplaceTokens(Get(key, fallback), tokens);
}

const std::string& Translation::CurrentLanguage() { return Shared().current; }

bool Translation::SetCurrentLanguage(std::string_view language) {
    Library& library = Shared();
    if (!library.tables.HasLanguage(language)) {
        engine::Log::Warning(fmt::format(UnknownLanguageLine, language, library.current));
        return false;
    }
    // Choosing the language already in use succeeds without an event.
    if (library.current == language) return true;
    library.current = std::string(language);
    library.changed.Invoke();
    return true;
}

std::vector<std::string> Translation::Languages() { return Shared().tables.languages(); }

engine::Event<>& Translation::LanguageChanged() { return Shared().changed; }

void Translation::Use(PhraseTables tables) {
    Library& library = Shared();
    library.tables = std::move(tables);
    // New tables drop the earlier choice of language, so a stored choice has to be restored after
    // this.
    library.current = library.tables.startLanguage();
    // Every text shown so far was read from the tables before; it reads the new ones now.
    library.changed.Invoke();
}

bool Translation::LoadFrom(const std::filesystem::path& folder) {
    PhraseTablesLoad loaded = LoadPhraseTables(folder);
    for (const std::string& error : loaded.errors) engine::Log::Error(error);
    for (const std::string& warning : loaded.warnings) engine::Log::Warning(warning);
    if (!loaded.tables) return false;
    Use(std::move(*loaded.tables));
    Shared().folder = folder;
    engine::Log::Info(fmt::format(LoadedLine, Languages().size(), folder.string(), CurrentLanguage()));
    // False here means the tables are in use but some language file was left out; the false above
    // means nothing was replaced.
    return loaded.errors.empty();
}

const std::filesystem::path& Translation::Folder() { return Shared().folder; }

// No event is invoked here, so texts on screen keep what they show.
void Translation::Reset() {
    Library& library = Shared();
    library.tables = PhraseTables();
    library.current.clear();
    library.folder.clear();
    library.changed.Clear();
}

}  // namespace game
