/*
 * Fills the panel's texts on opening: the text copied from fromText comes first, and the
 * translated description is used only if the shown text is still empty.
 */
#include "game/ui/Description.h"

#include "engine/ui/Text.h"
#include "game/levels/LevelManager.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/Translation.h"

#include <string>

namespace game {

void Description::OpenDescription() {
    engine::Text* shown = toText.Get();
    if (shown == nullptr) return;
    if (const engine::Text* source = fromText.Get()) shown->text = source->text;
    const LevelManager* levels = LevelManager::Instance();
    // Without a world there is no key to translate, so the copied text stands alone.
    if (levels == nullptr || !levels->hasWorld()) return;
    const std::string& key = levels->world.tile;
    if (engine::Text* title = tile.Get()) title->text = Translation::Get(key, std::string_view{});
    if (shown->text.empty()) shown->text = Translation::Get(key + std::string(DescriptionSuffix), std::string_view{});
}

}  // namespace game
