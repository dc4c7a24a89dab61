// The level interface opened with a stored language: the shipped phrases and the font table's
// families reach the texts the player sees.

#include "engine/storage/Prefs.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/Translation.h"
#include "game/scenes/CatalogueScenes.h"
#include "tests/game/building/BuildingLevel.h"

#include <gtest/gtest.h>

namespace localization_test {
namespace {

TEST(LevelLanguageTest, TheLevelOpensInTheStoredLanguageWithItsFonts) {
    struct Row {
        const char* language;
        const char* record;  // the banner's start once the building is finished
        const char* font;
    };
    const Row rows[] = {
        {"Russian", "Новый рекорд: ", "Russian"},
        {"Thai", "สถิติใหม่: ", "Thai"},
        {"Spanish", "Nuevo récord: ", "Normal"},
        {"English", "New Record: ", "English"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        testing_support::BuildingLevel level;
        ASSERT_TRUE(game::Translation::LoadFrom(game::FindContentFolder() / "localization"));
        engine::Prefs::SetString(game::ChangeLanguagePrefKey::Language, row.language);
        level.Open(testing_support::Model({testing_support::Section("A", {testing_support::BoxPart(1)})}));
        EXPECT_EQ(game::Translation::CurrentLanguage(), row.language);
        EXPECT_EQ(level.tray().amount->font, row.font);

        level.Play("drag-part 1\nwait 1\n");
        ASSERT_TRUE(level.tray().timeRecord);
        EXPECT_TRUE(level.tray().timeRecord->text.starts_with(row.record)) << level.tray().timeRecord->text;
        EXPECT_EQ(level.tray().timeRecord->font, row.font);
    }
}

}  // namespace
}  // namespace localization_test
