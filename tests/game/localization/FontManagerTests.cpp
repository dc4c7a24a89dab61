/*
 * Checks where the one FontManager gets its font table and how long it keeps it. The fixture
 * writes a localization folder and loads it through Translation, and the tests then rename or
 * overwrite font-table.json in that folder. Reading goes either through the manager, which logs a
 * failure and returns null, or straight through LoadFontTableAsset, which hands back the error
 * text.
 */
#include "game/localization/FontManager.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/localization/Translation.h"
#include "tests/game/localization/LocalizationFolder.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace localization_test {
namespace {

using game::FontManager;

class FontManagerTest : public testing::Test {
protected:
    FontManagerTest() {
        folder = WriteLocalization(world.dataDir() / "localization", FiveLanguages());
        (void)game::Translation::LoadFrom(folder);
    }

    testing_support::GameWorld world;
    std::filesystem::path folder;
};

TEST_F(FontManagerTest, AMissingTableIsLoadedAgainWhenAskedFor) {
    // Renamed and not deleted, so the same valid file can be put back below.
    std::filesystem::rename(folder / "font-table.json", folder / "later.json");
    FontManager* manager = FontManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->FontTable(), nullptr);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "FontManager: "));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "font-table.json: cannot open the file"));

    std::filesystem::rename(folder / "later.json", folder / "font-table.json");
    // The earlier failure is not remembered: asking the same manager again reads the file that is
    // now back.
    const game::FontTable* table = manager->FontTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->tmpThai, "thai-rich");
    EXPECT_EQ(table->normal, "normal-text");
}

TEST_F(FontManagerTest, ABrokenTableIsOneClearError) {
    struct Row {
        const char* file;
        const char* error;
    };
    // Each file is spoiled in one way, and the error names the field by its path. In the third row
    // "thai" is present, so the first field reported missing is tmpThai; the last row is complete
    // except for one extra key.
    const Row rows[] = {
        {R"({"thai": "Thai")", "font-table.json: not valid JSON"},
        {R"(["Thai"])", "font-table.json: $: expected an object of font families"},
        {R"({"thai": "Thai"})", "font-table.json: $.tmpThai: expected the name of a font family"},
        {R"({"thai": "", "tmpThai": "a", "russian": "a", "tmpRussian": "a", "english": "a", "tmpEnglish": "a",
             "normal": "a", "tmpNormal": "a"})",
         "font-table.json: $.thai: expected the name of a font family"},
        {R"({"thai": "a", "tmpThai": "a", "russian": "a", "tmpRussian": "a", "english": "a", "tmpEnglish": "a",
             "normal": "a", "tmpNormal": "a", "tmpKlingon": "a"})",
         "font-table.json: $.tmpKlingon: unknown field"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        WriteFile(folder / "font-table.json", row.file);
        // Reads the file anew for each row, with no manager in between to hold an earlier result.
        const game::FontTableLoad loaded = game::LoadFontTableAsset(game::FontTable::AssetName);
        EXPECT_FALSE(loaded.table);
        EXPECT_NE(loaded.error.find(row.error), std::string::npos) << loaded.error;
    }
}

TEST_F(FontManagerTest, OneManagerKeepsItsTableAcrossSceneLoads) {
    engine::SceneManager::Register("Other", [](engine::Scene&) {});
    FontManager* manager = FontManager::Instance();
    ASSERT_NE(manager, nullptr);
    // A second manager must not take over: Instance() still has to return the first one after the
    // scene change.
    engine::Node::Create("Second").AddComponent<FontManager>();
    engine::SceneManager::LoadScene("Other");
    // Gives the scene load time to complete, so the checks run with the first scene gone.
    world.Step(2);
    EXPECT_EQ(FontManager::Instance(), manager);
    ASSERT_NE(manager->FontTable(), nullptr);
    EXPECT_EQ(manager->FontTable()->english, "english-text");
}

}  // namespace
}  // namespace localization_test
