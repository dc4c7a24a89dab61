/*
 * Reads the font table from JSON strictly: the first problem found ends the load with an error
 * naming the file and, where it applies, the field, so a returned table has all eight families
 * filled. The asset variant maps the one known asset name to a file in Translation's folder and
 * then uses the same reader.
 */
#include "game/localization/FontTable.h"

#include "game/localization/Translation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <utility>

namespace game {
namespace {

using Json = nlohmann::json;

}  // namespace

FontTableLoad LoadFontTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {std::nullopt, fmt::format("{}: cannot open the file", file.string())};
    Json json;
    try {
        json = Json::parse(in);
    } catch (const Json::parse_error& e) {
        return {std::nullopt, fmt::format("{}: not valid JSON: {}", file.string(), e.what())};
    }
    if (!json.is_object())
        return {std::nullopt, fmt::format("{}: $: expected an object of font families", file.string())};
    FontTable table;
    // Pairs a JSON field with the member it fills, so the fill loop and the check for unknown
    // fields share one list.
    const std::array<std::pair<std::string_view, std::string*>, 8> fields{{
        {"tmpThai", &table.tmpThai},
        {"tmpNormal", &table.tmpNormal},
        {"tmpRussian", &table.tmpRussian},
        {"tmpEnglish", &table.tmpEnglish},
        {"thai", &table.thai},
        {"normal", &table.normal},
        {"russian", &table.russian},
        {"english", &table.english},
    }};
    for (const auto& [name, out] : fields) {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_string() || it->get<std::string>().empty())
            return {std::nullopt, fmt::format("{}: $.{}: expected the name of a font family", file.string(), name)};
        *out = it->get<std::string>();
    }
    // Catches an extra field, such as "thia" beside a correct "thai"; with "thai" itself absent,
    // the loop above has already failed.
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (const auto& field : fields) known = known || field.first == key;
        if (!known) return {std::nullopt, fmt::format("{}: $.{}: unknown field", file.string(), key)};
    }
    return {std::move(table), {}};
}

FontTableLoad LoadFontTableAsset(std::string_view assetName) {
    if (assetName != FontTable::AssetName)
        return {std::nullopt, fmt::format("no font table asset named '{}'", assetName)};
    // Translation::LoadFrom sets the folder once its tables are in use, so the phrase tables must
    // be loaded first.
    if (Translation::Folder().empty())
        return {std::nullopt, fmt::format("cannot load '{}': no localization folder is loaded", assetName)};
    return LoadFontTable(Translation::Folder() / FontTable::FileName);
}

}  // namespace game
