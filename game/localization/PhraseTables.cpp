/*
 * Turns a folder of JSON files into an in-memory PhraseTables. LoadPhraseTables reads the index
 * first, then one file per listed language, and gathers errors instead of stopping at a broken
 * language file. It then compares the key sets of the languages that loaded and warns about gaps.
 * Index and phrase files both go through ParseFile, and the readers hand back either a value or an
 * error line. Lookups go from language name to position to phrase map.
 */
#include "game/localization/PhraseTables.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>

namespace game {
namespace {

using Json = nlohmann::json;
using Phrases = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view LanguageFileExtension = ".json";
constexpr std::size_t MissingKeysShown = 5;

struct Parsed {
    std::optional<Json> json;
    std::string error;
};

Parsed ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {std::nullopt, fmt::format("{}: cannot open the file", file.string())};
    try {
        return {Json::parse(in), {}};
    } catch (const Json::parse_error& e) {
        return {std::nullopt, fmt::format("{}: not valid JSON: {}", file.string(), e.what())};
    }
}

/// A language names its own file in the folder, so it may not step out of it.
bool IsPlainName(const std::string& name) {
    // Refuses an empty name, either kind of slash and a leading dot: "Thai" passes, "a/b" and ".."
    // do not.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.front() != '.';
}

std::optional<Phrases> ReadPhrases(const std::filesystem::path& file, std::string& error) {
    Parsed parsed = ParseFile(file);
    if (!parsed.json) {
        error = std::move(parsed.error);
        return std::nullopt;
    }
    if (!parsed.json->is_object()) {
        error = fmt::format("{}: $: expected an object of phrases (key to text)", file.string());
        return std::nullopt;
    }
    Phrases phrases;
    for (const auto& [key, value] : parsed.json->items()) {
        // One value that isn't a string rejects the whole file, so a language is loaded complete
        // or not at all.
        if (!value.is_string()) {
            error = fmt::format("{}: $[\"{}\"]: expected a text, got {}", file.string(), key, value.type_name());
            return std::nullopt;
        }
        phrases.emplace(key, value.get<std::string>());
    }
    return phrases;
}

struct Index {
    std::vector<std::string> languages;
    std::string start;
};

std::optional<Index> ReadIndex(const std::filesystem::path& file, std::string& error) {
    Parsed parsed = ParseFile(file);
    if (!parsed.json) {
        error = std::move(parsed.error);
        return std::nullopt;
    }
    const Json& json = *parsed.json;
    // The tests run left to right: operator[] on a const Json needs the key to exist, so contains
    // comes before it.
    if (!json.is_object() || !json.contains("languages") || !json["languages"].is_array() ||
        json["languages"].empty()) {
        error = fmt::format("{}: $: expected an object with a non-empty \"languages\" array", file.string());
        return std::nullopt;
    }
    Index index;
    const Json& list = json["languages"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || !IsPlainName(list[i].get<std::string>())) {
            error =
                fmt::format("{}: $.languages[{}]: expected a language name that is also a file name", file.string(), i);
            return std::nullopt;
        }
        index.languages.push_back(list[i].get<std::string>());
    }
    // Optional; without it start stays empty and the first language that loads becomes the start.
    if (json.contains("start")) {
        if (!json["start"].is_string() || std::find(index.languages.begin(), index.languages.end(),
                                                    json["start"].get<std::string>()) == index.languages.end()) {
            error = fmt::format("{}: $.start: expected one of the listed languages", file.string());
            return std::nullopt;
        }
        index.start = json["start"].get<std::string>();
    }
    return index;
}

}  // namespace

void PhraseTables::Add(std::string language, Phrases phrases) {
    // Reads language before the next line moves it away.
    if (start.empty()) start = language;
    names.push_back(std::move(language));
    tables.push_back(std::move(phrases));
}

// Linear search, as the two vectors are matched by position; for a name added twice the first one
// wins.
const PhraseTables::Phrases* PhraseTables::Find(std::string_view language) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == language) return &tables[i];
    return nullptr;
}

std::optional<std::string_view> PhraseTables::Phrase(std::string_view language, std::string_view key) const {
    const Phrases* phrases = Find(language);
    if (phrases == nullptr) return std::nullopt;
    const auto it = phrases->find(key);
    if (it == phrases->end()) return std::nullopt;
    // The view points into the stored table, so it is valid only while that table stays in place.
    return std::string_view(it->second);
}

PhraseTablesLoad LoadPhraseTables(const std::filesystem::path& folder) {
    PhraseTablesLoad result;
    std::string error;
    const std::optional<Index> index = ReadIndex(folder / PhraseTables::IndexFile, error);
    if (!index) {
        result.errors.push_back(std::move(error));
        return result;
    }
    PhraseTables tables;
    std::vector<std::pair<std::filesystem::path, Phrases>> loaded;
    for (const std::string& language : index->languages) {
        const std::filesystem::path file = folder / (language + std::string(LanguageFileExtension));
        std::optional<Phrases> phrases = ReadPhrases(file, error);
        if (!phrases) {
            result.errors.push_back(std::move(error));
            continue;
        }
        // A copy for the comparison below, since the next line moves the phrases into the tables.
        loaded.emplace_back(file, *phrases);
        tables.Add(language, std::move(*phrases));
    }
    // With no language loaded, result.tables stays unset and errors holds a line for each listed
    // file.
    if (tables.languages().empty()) return result;
    // If the start language's file failed, the first loaded language keeps that role.
    if (!index->start.empty() && tables.HasLanguage(index->start)) tables.SetStartLanguage(index->start);

    // A phrase that one language has and another lacks shows as its fallback (or empty) there.
    std::set<std::string, std::less<>> every;
    for (const auto& [file, phrases] : loaded)
        for (const auto& entry : phrases) every.insert(entry.first);
    // If Thai has a and b while English has a and c, the full set is a, b, c, so Thai lacks c and
    // English lacks b.
    for (const auto& [file, phrases] : loaded) {
        std::vector<std::string> missing;
        for (const std::string& key : every)
            if (!phrases.contains(key)) missing.push_back(key);
        if (missing.empty()) continue;
        const std::size_t shown = std::min(missing.size(), MissingKeysShown);
        // Seven missing keys give the first five in quotes, then ", ..."; the count in the warning
        // is still 7.
        std::string list =
            fmt::format("\"{}\"", fmt::join(missing.begin(), missing.begin() + static_cast<long>(shown), "\", \""));
        if (missing.size() > shown) list += ", ...";
        result.warnings.push_back(
            fmt::format("{}: lacks {} phrase(s) that other languages have: {}", file.string(), missing.size(), list));
    }
    result.tables = std::move(tables);
    return result;
}

}  // namespace game
