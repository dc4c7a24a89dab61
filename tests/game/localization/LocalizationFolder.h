#pragma once
// Writes a small localization folder (index, one phrase file per language, font table) into a
// test's temporary folder, so the loaders read real files.

#include "tests/support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace localization_test {

using Phrases = std::map<std::string, std::string>;

/// Every field of the font table names its own family, so a swapped field shows.
inline const char* DistinctFontTable() {
    return R"({"thai": "thai-text", "tmpThai": "thai-rich", "russian": "russian-text", "tmpRussian": "russian-rich",
               "english": "english-text", "tmpEnglish": "english-rich", "normal": "normal-text",
               "tmpNormal": "normal-rich"})";
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

/// languages in order; the first one starts unless start is given.
inline std::filesystem::path WriteLocalization(const std::filesystem::path& folder,
                                               const std::vector<std::pair<std::string, Phrases>>& languages,
                                               const std::string& start = {}) {
    std::filesystem::create_directories(folder);
    nlohmann::json index;
    index["languages"] = nlohmann::json::array();
    for (const auto& [language, phrases] : languages) {
        index["languages"].push_back(language);
        WriteFile(folder / (language + ".json"), nlohmann::json(phrases).dump());
    }
    if (!start.empty()) index["start"] = start;
    WriteFile(folder / "languages.json", index.dump());
    WriteFile(folder / "font-table.json", DistinctFontTable());
    return folder;
}

/// Three languages with fonts of their own and two that use the normal ones.
inline std::vector<std::pair<std::string, Phrases>> FiveLanguages() {
    return {
        {"English",
         {{"record", "Record"},
          {"spin", "Spin"},
          {"hours", "{hour}h"},
          {"minutes", "{value}m"},
          {"seconds", "{seconds}s"}}},
        {"Russian",
         {{"record", "Рекорд"},
          {"spin", "Крутить"},
          {"hours", "{hour}ч"},
          {"minutes", "{value}м"},
          {"seconds", "{seconds}с"}}},
        {"Thai", {{"record", "สถิติ"}, {"spin", "หมุน"}, {"hours", "{hour}ชม."}, {"minutes", "{value}นาที"}}},
        {"Spanish", {{"record", "Récord"}, {"spin", "Girar"}}},
        {"Vietnamese", {{"record", "Kỷ lục"}, {"spin", "Quay"}}},
    };
}

}  // namespace localization_test
