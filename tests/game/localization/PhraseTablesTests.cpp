/*
 * Checks LoadPhraseTables against folders written to disk, from a sound one to one with no index.
 * Each test writes the folder with WriteLocalization, damages a single file where needed, loads it
 * and reads the tables, errors and warnings. The outcomes are graded: a bad index yields no
 * tables, a bad language file costs only that language, and missing phrases are only a warning.
 */
#include "game/localization/PhraseTables.h"

#include "tests/game/localization/LocalizationFolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace localization_test {
namespace {

class PhraseTablesTest : public testing::Test {
protected:
    // The localization subfolder does not exist yet; WriteLocalization creates it.
    std::filesystem::path folder = testing_support::MakeTempFolder("velmora-phrases") / "localization";
};

TEST_F(PhraseTablesTest, LanguagesKeepTheirOrderAndTheIndexNamesTheStart) {
    WriteLocalization(folder, FiveLanguages(), "Russian");
    const game::PhraseTablesLoad loaded = game::LoadPhraseTables(folder);
    ASSERT_TRUE(loaded.tables);
    EXPECT_TRUE(loaded.errors.empty());
    EXPECT_EQ(loaded.tables->languages(),
              (std::vector<std::string>{"English", "Russian", "Thai", "Spanish", "Vietnamese"}));
    EXPECT_EQ(loaded.tables->startLanguage(), "Russian");
    EXPECT_EQ(loaded.tables->Phrase("Thai", "spin"), "หมุน");
    // A phrase the language lacks comes back as nullopt, not as the English text, and so does one
    // from an unknown language. Falling back is left to Translation.
    EXPECT_EQ(loaded.tables->Phrase("Thai", "seconds"), std::nullopt);
    EXPECT_EQ(loaded.tables->Phrase("Klingon", "spin"), std::nullopt);

    // Overwrites the same folder with an index that has no "start" field.
    WriteLocalization(folder, FiveLanguages());
    EXPECT_EQ(game::LoadPhraseTables(folder).tables->startLanguage(), "English") << "without a start, the first";
}

TEST_F(PhraseTablesTest, ABrokenLanguageFileIsOneErrorAndTheOtherLanguagesStillLoad) {
    struct Row {
        const char* name;
        const char* russian;  // nullptr: the file is missing
        const char* error;
    };
    const Row rows[] = {
        {"not JSON", R"({"record": "Рекорд",)", "Russian.json: not valid JSON"},
        {"not an object", R"(["Рекорд"])", "Russian.json: $: expected an object of phrases"},
        {"a phrase that is no text", R"({"record": "Рекорд", "spin": 3})",
         R"(Russian.json: $["spin"]: expected a text, got number)"},
        {"missing", nullptr, "Russian.json: cannot open the file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The folder is written whole for each row, which undoes the damage of the row before it.
        WriteLocalization(folder, {{"English", {{"record", "Record"}}}, {"Russian", {}}});
        if (row.russian != nullptr)
            WriteFile(folder / "Russian.json", row.russian);
        else
            std::filesystem::remove(folder / "Russian.json");
        const game::PhraseTablesLoad loaded = game::LoadPhraseTables(folder);
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_NE(loaded.errors[0].find(row.error), std::string::npos) << loaded.errors[0];
        ASSERT_TRUE(loaded.tables);
        // Russian is still in the index, but a language whose file failed is left out of the list.
        EXPECT_EQ(loaded.tables->languages(), std::vector<std::string>{"English"});
        EXPECT_EQ(loaded.tables->Phrase("English", "record"), "Record");
    }
}

TEST_F(PhraseTablesTest, AnUnusableIndexLoadsNothingAndSaysWhy) {
    struct Row {
        const char* index;
        const char* error;
    };
    // Positions in the messages count from zero, so the second name is $.languages[1]. A name also
    // forms its file name, as in English.json, which is why "../English" is refused.
    const Row rows[] = {
        {R"({"languages": [)", "languages.json: not valid JSON"},
        {R"({"languages": []})", R"(expected an object with a non-empty "languages" array)"},
        {R"(["English"])", R"(expected an object with a non-empty "languages" array)"},
        {R"({"languages": ["English", "../English"]})",
         "$.languages[1]: expected a language name that is also a file name"},
        {R"({"languages": ["English", 7]})", "$.languages[1]: expected a language name"},
        {R"({"languages": ["English"], "start": "Thai"})", "$.start: expected one of the listed languages"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // The language file is valid in each row, so the single error can only come from the
        // index.
        WriteLocalization(folder, {{"English", {{"record", "Record"}}}});
        WriteFile(folder / "languages.json", row.index);
        const game::PhraseTablesLoad loaded = game::LoadPhraseTables(folder);
        EXPECT_FALSE(loaded.tables);
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_NE(loaded.errors[0].find(row.error), std::string::npos) << loaded.errors[0];
    }
    // The last case has no index at all, though English.json is still there: language files are
    // not searched for without one.
    std::filesystem::remove(folder / "languages.json");
    const game::PhraseTablesLoad none = game::LoadPhraseTables(folder);
    EXPECT_FALSE(none.tables);
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_NE(none.errors[0].find("languages.json: cannot open the file"), std::string::npos);
}

TEST_F(PhraseTablesTest, ALanguageThatLacksPhrasesOfTheOthersIsWarnedWithTheirKeys) {
    // The languages together know three keys: record, spin and claim. Russian has only record, so
    // it lacks 2, and the warning lists them as "claim", "spin". English and Thai are complete and
    // give no warning.
    WriteLocalization(folder, {{"English", {{"record", "Record"}, {"spin", "Spin"}, {"claim", "Claim"}}},
                               {"Russian", {{"record", "Рекорд"}}},
                               {"Thai", {{"record", "สถิติ"}, {"spin", "หมุน"}, {"claim", "รับ"}}}});
    const game::PhraseTablesLoad loaded = game::LoadPhraseTables(folder);
    ASSERT_TRUE(loaded.tables);
    EXPECT_TRUE(loaded.errors.empty());
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_NE(loaded.warnings[0].find(R"(Russian.json: lacks 2 phrase(s) that other languages have: "claim", "spin")"),
              std::string::npos)
        << loaded.warnings[0];
}

}  // namespace
}  // namespace localization_test
