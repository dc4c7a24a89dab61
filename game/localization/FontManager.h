#pragma once
// FontManager: holds the font table for the whole run (its node survives scene loads). It loads
// the "Font Table" asset when created, and again when the table is asked for and still missing.

#include "game/core/SceneSingleton.h"
#include "game/localization/FontTable.h"

#include <optional>

namespace game {

class FontManager : public SceneSingleton<FontManager> {
public:
    static constexpr std::string_view NoTableLine = "FontManager: {0}";

    void OnCreate() override;

    /// The loaded table; nullptr while it cannot be loaded (the problem is logged each try).
    const game::FontTable* FontTable();

    std::optional<game::FontTable> fontTable;

private:
    void LoadTable();
};

}  // namespace game
