/*
 * Picks a pair of font families from the FontTable by the current language and writes them into
 * the linked text elements. It listens to Translation's change event from OnEnable to OnDisable,
 * and FontManager supplies the table.
 */
#include "game/localization/FontDetect.h"

#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "game/localization/FontManager.h"
#include "game/localization/FontTable.h"
#include "game/localization/Translation.h"

namespace game {

LanguageFonts FontsFor(const FontTable& table, std::string_view language) {
    if (language == FontDetect::Thai) return {table.thai, table.tmpThai};
    if (language == FontDetect::Russian) return {table.russian, table.tmpRussian};
    if (language == FontDetect::English) return {table.english, table.tmpEnglish};
    return {table.normal, table.tmpNormal};
}

void FontDetect::OnEnable() {
    Translation::LanguageChanged().Add(this, &FontDetect::ApplyFonts);
    // A language change made while this was disabled did not reach it, so it catches up here.
    ApplyFonts();
}

void FontDetect::OnDisable() { Translation::LanguageChanged().Remove(this, &FontDetect::ApplyFonts); }

engine::Component* FontDetect::CloneInto(engine::Node& target) const {
    FontDetect& copy = target.AddComponent<FontDetect>();
    copy.text = text;
    copy.tmp = tmp;
    return &copy;
}

// CloneInto copies the handles as they are; this step swaps them for what the clone map gives.
void FontDetect::RemapReferences(const engine::CloneMap& map) {
    text = map.Map(text);
    tmp = map.Map(tmp);
}

void FontDetect::ApplyFonts() {
    // Without phrase tables nothing is localized, and texts keep the font they were given.
    if (Translation::Folder().empty()) return;
    FontManager* manager = FontManager::Instance();
    const FontTable* table = manager != nullptr ? manager->FontTable() : nullptr;
    // Without a manager or a loaded table the elements keep the fonts they have.
    if (table == nullptr) return;
    const LanguageFonts fonts = FontsFor(*table, Translation::CurrentLanguage());
    if (engine::Text* shown = text.Get()) shown->font = fonts.text;
    if (engine::RichText* rich = tmp.Get()) rich->font = fonts.tmp;
}

}  // namespace game
