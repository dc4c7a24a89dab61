/*
 * Checks the static Translation: lookup with fallbacks, the change announcement, token replacement
 * and a folder that fails to load. Tables stay installed once loaded, so tests that need them call
 * Load() first, and the lookup test runs its rows without tables before that. Results are read
 * from the return values, the current language and the world's log.
 */
#include "game/localization/Translation.h"

#include "tests/game/localization/LocalizationFolder.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace localization_test {
namespace {

using game::Translation;

class TranslationTest : public testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Load() {
        ASSERT_TRUE(Translation::LoadFrom(WriteLocalization(world.dataDir() / "localization", FiveLanguages())));
    }

    testing_support::GameWorld world;
};

TEST_F(TranslationTest, LookupTakesTheCurrentLanguageThenTheFallbackThenNothing) {
    struct Row {
        const char* language;  // "": no tables installed
        const char* key;
        std::optional<std::string_view> fallback;
        const char* expected;
    };
    // The rows without tables must stay first, since the first named language loads the tables for
    // the rest. Thai has no "seconds" phrase, so it shows the fallback when there is one and an
    // empty text when there is none.
    const Row rows[] = {
        {"", "record", "Record", "Record"},        {"", "record", std::nullopt, ""},
        {"English", "record", "Old", "Record"},    {"Russian", "record", std::nullopt, "Рекорд"},
        {"Russian", "record", "Record", "Рекорд"}, {"Thai", "seconds", "{seconds}s", "{seconds}s"},  // Thai lacks it
        {"Thai", "seconds", std::nullopt, ""},     {"Vietnamese", "no_such_key", "Fallback", "Fallback"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.language << " " << row.key);
        if (*row.language != '\0') {
            if (Translation::Languages().empty()) Load();
            ASSERT_TRUE(Translation::SetCurrentLanguage(row.language));
        }
        EXPECT_EQ(Translation::Get(row.key, row.fallback), row.expected);
    }
}

TEST_F(TranslationTest, TheChangeIsAnnouncedOnlyWhenTheLanguageReallyChanges) {
    Load();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "Translation: 5 language(s) loaded from"));
    EXPECT_EQ(Translation::CurrentLanguage(), "English");
    int announced = 0;
    // The listener holds a reference to the local counter, so it is removed under the same owner
    // before the test ends.
    Translation::LanguageChanged().Add(this, [&announced] { ++announced; });

    EXPECT_TRUE(Translation::SetCurrentLanguage("Thai"));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(Translation::SetCurrentLanguage("Thai"));
    EXPECT_EQ(announced, 1) << "choosing the current language again changes nothing";

    // A refused language returns false, leaves Thai current and announces nothing.
    EXPECT_FALSE(Translation::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(Translation::CurrentLanguage(), "Thai");
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "Translation: no phrase table for language 'Klingon'; staying with 'Thai'"));
    Translation::LanguageChanged().Remove(this);
}

TEST_F(TranslationTest, TokensAreReplacedWhereverTheyStand) {
    Load();
    // The English phrase is "{hour}h", so the value 12 gives "12h".
    EXPECT_EQ(Translation::Get("hours", std::nullopt, {{"hour", "12"}}), "12h");
    // Both {n} become 3, and {m} becomes the literal text {n}, which stays as it is and does not
    // turn into 3.
    EXPECT_EQ(game::ReplaceTokens("{n} of {n}, {m}", {{"n", "3"}, {"m", "{n}"}}), "3 of 3, {n}")
        << "a value is not read again for tokens of its own kind";
    EXPECT_EQ(game::ReplaceTokens("{value}", {{"value", "{value}"}}), "{value}");
}

TEST_F(TranslationTest, ABrokenFolderIsLoggedAndLeavesTheFallbacks) {
    const std::filesystem::path folder = WriteLocalization(world.dataDir() / "localization", FiveLanguages());
    // Only the index is damaged; the phrase files remain valid, yet no language is installed.
    WriteFile(folder / "languages.json", "{");
    EXPECT_FALSE(Translation::LoadFrom(folder));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "languages.json: not valid JSON"));
    EXPECT_TRUE(Translation::Languages().empty());
    EXPECT_EQ(Translation::Get("record", "Record"), "Record");
}

}  // namespace
}  // namespace localization_test
