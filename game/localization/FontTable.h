#pragma once
// FontTable: which font family each language's texts use, one family for the simple text element
// and one for the rich text element, for the three languages with fonts of their own (Thai,
// Russian, English) and the normal one for every other language. Families are named as the
// renderer's font library knows them. Authored as content/localization/font-table.json, the asset
// "Font Table".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct FontTable {
    static constexpr std::string_view AssetName = "Font Table";
    static constexpr std::string_view FileName = "font-table.json";

    std::string tmpThai;
    std::string tmpNormal;
    std::string tmpRussian;
    std::string tmpEnglish;
    std::string thai;
    std::string normal;
    std::string russian;
    std::string english;
};

struct FontTableLoad {
    std::optional<FontTable> table;
    std::string error;  // empty when table is set
};

/// Reads a font table file; every family must be named, and nothing else may be there.
[[nodiscard]] FontTableLoad LoadFontTable(const std::filesystem::path& file);
/// The asset by name ("Font Table"), from the folder the phrase tables came from.
[[nodiscard]] FontTableLoad LoadFontTableAsset(std::string_view assetName);

}  // namespace game
