/*
 * Loads the font table once and hands out a pointer to it, so FontDetect can ask on each language
 * change without the file being read again.
 */
#include "game/localization/FontManager.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace game {

void FontManager::OnCreate() {
    if (!CheckInstance()) return;
    if (node().parent() == nullptr) DontDestroyOnLoad();
    LoadTable();
}

const game::FontTable* FontManager::FontTable() {
    if (!fontTable) LoadTable();
    return fontTable ? &*fontTable : nullptr;
}

void FontManager::LoadTable() {
    // The member function FontTable hides the type of that name here, hence the game:: prefix.
    FontTableLoad loaded = LoadFontTableAsset(game::FontTable::AssetName);
    if (!loaded.table) {
        engine::Log::Error(fmt::format(NoTableLine, loaded.error));
        return;
    }
    fontTable = std::move(loaded.table);
}

}  // namespace game
