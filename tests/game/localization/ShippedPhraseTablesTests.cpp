// The phrase tables and font table the game ships with, read as the game reads them.

#include "game/levels/World.h"
#include "game/localization/FontTable.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/PhraseTables.h"
#include "game/localization/TranslationTime.h"
#include "game/scenes/CatalogueScenes.h"

#include <gtest/gtest.h>

namespace localization_test {
namespace {

class ShippedPhraseTablesTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on with an empty
    // path.
    void SetUp() override {
        content = game::FindContentFolder();
        ASSERT_FALSE(content.empty()) << "no content folder";
    }
    std::filesystem::path content;
};

// A warning counts as a failure here, so a shipped language may not lack a phrase that another one
// has.
TEST_F(ShippedPhraseTablesTest, EveryLanguageLoadsCleanlyAndHoldsEveryPhraseTheGameAsksFor) {
    const game::PhraseTablesLoad loaded = game::LoadPhraseTables(content / "localization");
    ASSERT_TRUE(loaded.tables);
    // ADD_FAILURE does not stop the test, so one run reports the whole list of problems.
    for (const std::string& error : loaded.errors) ADD_FAILURE() << error;
    for (const std::string& warning : loaded.warnings) ADD_FAILURE() << warning;
    const game::CatalogueLoadResult catalogue = game::LoadCatalogue(content / "catalogue.json");
    ASSERT_TRUE(catalogue.problems.empty());

    // Starts from the keys used in code; each world of the catalogue then adds two more, its tile
    // and its tile with the description suffix. A new world therefore needs both phrases in every
    // language.
    std::vector<std::string> keys(game::CodePhraseKeys.begin(), game::CodePhraseKeys.end());
    for (const game::World& world : catalogue.worlds) {
        keys.push_back(world.tile);
        keys.push_back(world.tile + std::string(game::DescriptionSuffix));
    }
    for (const std::string& language : loaded.tables->languages()) {
        for (const std::string& key : keys) {
            const std::optional<std::string_view> phrase = loaded.tables->Phrase(language, key);
            // An empty phrase fails just like a missing one.
            EXPECT_TRUE(phrase && !phrase->empty()) << language << " lacks \"" << key << "\"";
        }
        // The clock patterns and the timed reward's text carry the tokens the code replaces.
        const struct {
            std::string_view key;
            std::string_view token;
        } tokens[] = {{game::TranslationTime::HoursKey, "{hour}"},
                      {game::TranslationTime::MinutesKey, "{value}"},
                      {game::TranslationTime::SecondsKey, "{seconds}"},
                      {"played_more", "*time*"}};
        // Phrase returns the raw text with its tokens still in place. A translation that dropped
        // "{hour}" would load without complaint but could never show the number.
        for (const auto& [key, token] : tokens) {
            const std::optional<std::string_view> phrase = loaded.tables->Phrase(language, key);
            EXPECT_TRUE(phrase && phrase->find(token) != std::string_view::npos)
                << language << " \"" << key << "\" should hold " << token;
        }
    }
}

TEST_F(ShippedPhraseTablesTest, TheFontTableNamesAFamilyForEveryLanguageKind) {
    const game::FontTableLoad loaded = game::LoadFontTable(content / "localization" / game::FontTable::FileName);
    // Having a table is proof enough, because the loader rejects one with a missing or empty
    // family.
    ASSERT_TRUE(loaded.table) << loaded.error;
}

}  // namespace
}  // namespace localization_test
