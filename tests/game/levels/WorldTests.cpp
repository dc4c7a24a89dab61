/*
 * Feeds catalogue texts to LoadCatalogue and checks what it hands back: the worlds and ages it
 * kept, and a list of problems that name the file and the JSON path of the fault. The fixture's
 * tests write a text into a temporary folder through Load and read it back, while two others read
 * the shipped catalogue, where content and code must agree. A world with an unusable identifier is
 * dropped without its neighbours, but a document that nests too deep gives no worlds at all.
 */
#include "game/levels/World.h"

#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// Each test has a folder of its own, removed together with the fixture. Load overwrites the same
// file in it, so only the latest text is on disk.
class WorldTest : public testing::Test {
protected:
    ~WorldTest() override { std::filesystem::remove_all(folder); }

    game::CatalogueLoadResult Load(const std::string& text) {
        // The stream is a temporary, so the text is flushed and the file closed before
        // LoadCatalogue opens it.
        std::ofstream(folder / "catalogue.json", std::ios::binary) << text;
        return game::LoadCatalogue(folder / "catalogue.json");
    }

    std::filesystem::path folder = testing_support::MakeTempFolder("velmora-catalogue");
};

TEST_F(WorldTest, WorldsWhoseProgressCouldNotBeSavedAreLeftOut) {
    struct Row {
        std::string iD;  // as written in the file
        int levelType;
        std::string shown;  // how the problem shows it; empty: the world is kept
    };
    const std::string longest(247, 'w');  // what the save store keeps
    // The suffix _big_map has 8 characters, so 239 + 8 reaches the same limit of 247; one more
    // letter in either name goes over it.
    const std::string longestBigMap(239, 'w');
    const Row rows[] = {
        {"../../pwn", 0, R"("../../pwn" cannot name a save file)"},
        {".", 0, R"("." cannot name a save file)"},
        {"..", 0, R"(".." cannot name a save file)"},
        {"a/b", 0, "cannot name a save file"},
        {R"(a\\b)", 0, "cannot name a save file"},
        {R"(a\u0000b)", 0, R"("a\u0000b" cannot name a save file)"},
        {"", 0, "every world needs an identifier"},
        {longest + "w", 0, "…"},
        {longest, 0, ""},
        {longestBigMap + "w", 2, "_big_map"},  // its pieces are saved under iD + "_big_map"
        {longestBigMap, 2, ""},
        {"castle_2.0", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.iD.substr(0, 20));
        // The identifier goes into the JSON text as it stands, so an escape in a row becomes a
        // real character only when the parser reads it. The second world, kept, shows that leaving
        // out the first does not take its neighbour along.
        const game::CatalogueLoadResult result = Load(R"({"worlds": [{"iD": ")" + row.iD + R"(", "levelType": )" +
                                                      std::to_string(row.levelType) + R"(}, {"iD": "kept"}]})");
        if (row.shown.empty()) {
            EXPECT_THAT(result.problems, testing::IsEmpty());
            EXPECT_EQ(result.worlds.size(), 2u);
            continue;
        }
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_THAT(result.problems[0], testing::HasSubstr(": $.worlds[0].iD: "));
        EXPECT_THAT(result.problems[0], testing::HasSubstr(row.shown));
        ASSERT_EQ(result.worlds.size(), 1u);
        EXPECT_EQ(result.worlds[0].iD, "kept");
    }
}

TEST_F(WorldTest, ADocumentNestedTooDeepIsAProblemNotACrash) {
    const std::string deep(100000, '[');
    // The first text closes its brackets and is wrong only in depth; the second breaks off
    // unclosed. Both must give the depth problem, so the limit has to apply while reading, before
    // the missing end is noticed.
    for (const std::string& text :
         {R"({"worlds": )" + deep + std::string(100000, ']') + "}", R"({"worlds": [{"iD": "a", "bg": )" + deep}) {
        const game::CatalogueLoadResult result = Load(text);
        EXPECT_THAT(result.worlds, testing::IsEmpty());
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0],
                  (folder / "catalogue.json").string() + ": $: arrays and objects nest deeper than 64 levels");
    }
}

TEST_F(WorldTest, EchoedValuesAreShortAndEscaped) {
    // Of the 5000 letters 58 are echoed, followed by an ellipsis. The escape character in the
    // second identifier comes back as visible text, so printing a problem sends no control code to
    // a terminal.
    const game::CatalogueLoadResult result = Load(R"({"worlds": [{"iD": "a", "isLocal": ")" + std::string(5000, 'x') +
                                                  R"("}, {"iD": "b\u001b[2J", "\u0001": 1}, {"iD": "b\u001b[2J"}]})");
    ASSERT_EQ(result.problems.size(), 3u);
    EXPECT_THAT(result.problems[0], testing::EndsWith(R"($.worlds[0].isLocal: expected true or false, found ")" +
                                                      std::string(58, 'x') + "…"));
    // An unknown field does not free the identifier of its world: the third world still collides
    // with the second.
    EXPECT_THAT(result.problems[1], testing::EndsWith(R"($.worlds[1].\u0001: unknown field)"));
    EXPECT_THAT(result.problems[2],
                testing::EndsWith(R"($.worlds[2].iD: "b\u001B[2J" is already used by $.worlds[1])"));
}

TEST(CatalogueTest, ShippedCatalogueHasNoProblems) {
    const game::CatalogueLoadResult result =
        game::LoadCatalogue(std::filesystem::path(VELMORA_TEST_CONTENT_DIR) / "catalogue.json");
    // The call to front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    EXPECT_NE(game::FindWorld(result.worlds, "cottage"), nullptr);
}

// What the menu and the first launch rely on: the worlds saves already name, every price kind a
// card can show, the tutorial level and the big map outside the menu's ages and the preview's building.
TEST(CatalogueTest, ShippedCatalogueHasAgesTheTutorialAndEveryPriceKind) {
    const game::CatalogueLoadResult result =
        game::LoadCatalogue(std::filesystem::path(VELMORA_TEST_CONTENT_DIR) / "catalogue.json");
    const game::Catalogue& catalogue = result.catalogue;
    ASSERT_GE(catalogue.ages.size(), 2u);
    EXPECT_EQ(catalogue.tutorial.world.iD, "tutorial");
    EXPECT_EQ(catalogue.preview.world.iD, "cottage");
    // A set counts each price kind once, and six is the whole range, 0 to 5, that the loader
    // accepts.
    std::set<game::PriceType> kinds;
    std::vector<std::string> listed;
    for (const game::Age& age : catalogue.ages)
        for (const game::Level& level : age.levelTable.worlds) {
            kinds.insert(level.world.priceType);
            listed.push_back(level.world.iD);
        }
    EXPECT_EQ(kinds.size(), 6u);
    EXPECT_THAT(listed, testing::IsSupersetOf({"cottage", "townhouse"}));
    EXPECT_THAT(listed, testing::Not(testing::Contains("tutorial")));
    const game::World* townhouse = game::FindWorld(result.worlds, "townhouse");
    // The pointer is dereferenced below, so a missing townhouse has to end the test here.
    ASSERT_NE(townhouse, nullptr);
    EXPECT_EQ(townhouse->priceType, game::PriceType::Coin);
    EXPECT_EQ(townhouse->price, 300);
    EXPECT_TRUE(catalogue.ages.back().isComingSoon);
    // The big map stands outside the ages and has a level scene of its own.
    EXPECT_EQ(catalogue.bigMap.world.levelType, game::LevelType::BigMap);
    EXPECT_THAT(listed, testing::Not(testing::Contains(catalogue.bigMap.world.iD)));
    // Standing outside the ages does not hide the big map from FindWorld, because the flat list of
    // worlds holds it too.
    EXPECT_NE(game::FindWorld(result.worlds, catalogue.bigMap.world.iD), nullptr);
}

// Problems of the ages shape name the JSON path down to the field.
TEST_F(WorldTest, AgeProblemsNameTheirPath) {
    struct Row {
        std::string text;
        std::string problem;  // the end of the one problem reported
    };
    // Five brackets are left open here, and each row using this prefix closes them with ]}}]} for
    // the worlds array, the table, the age, the ages array and the document.
    const std::string level = R"({"ages": [{"levelTable": {"worlds": [)";
    const Row rows[] = {
        {level + R"({"world": {"iD": "a", "priceType": 9}}]}}]})",
         "$.ages[0].levelTable.worlds[0].world.priceType: 9 is not one of 0..5"},
        {level + R"({"name": "a"}]}}]})", R"($.ages[0].levelTable.worlds[0]: a level needs its "world")"},
        {level + R"({"world": {"iD": "a"}}, {"world": {"iD": "a"}}]}}]})",
         R"($.ages[0].levelTable.worlds[1].world.iD: "a" is already used by $.ages[0].levelTable.worlds[0].world)"},
        {level + R"(3]}}]})", "$.ages[0].levelTable.worlds[0]: expected an object"},
        {R"({"ages": [{"needToUnlock": -1}]})", "$.ages[0].needToUnlock: -1 is below 0"},
        {R"({"ages": [{"levelTable": {"worlds": {}}}]})", "$.ages[0].levelTable.worlds: expected an array"},
        {R"({"ages": [{"unlocked": true}]})", "$.ages[0].unlocked: unknown field"},
        {R"({"ages": [], "preview": "nowhere"})", R"($.preview: no world has the iD "nowhere")"},
        {R"({"ages": [], "tutorial": {"world": {"iD": "a"}}, "bigMap": {"world": {"iD": "a", "levelType": 2}}})",
         R"($.bigMap.world.iD: "a" is already used by $.tutorial.world)"},
        {R"({"ages": [], "tutorial": {"world": {"iD": "../x"}}})", R"($.tutorial.world.iD: "../x" cannot name)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const game::CatalogueLoadResult result = Load(row.text);
        ASSERT_EQ(result.problems.size(), 1u) << result.problems.front();
        // The leading colon and blank pin the path to its start, right after the file name, so a
        // longer path that merely contains the expected one does not match.
        EXPECT_THAT(result.problems[0], testing::HasSubstr(": " + row.problem));
    }
}

TEST_F(WorldTest, AgesKeepTheirTablesInOrderAndTheAuthoredFlags) {
    const game::CatalogueLoadResult result = Load(R"({"ages": [
        {"name": "First", "levelTable": {"name": "Normal Building", "worlds": [
            {"name": "A", "world": {"iD": "a", "priceType": 1, "price": 30}},
            {"name": "B", "world": {"iD": "b"}}]}},
        {"name": "Second", "needToUnlock": 2, "isUnLock": true, "isNew": true, "isComingSoon": true,
         "levelTable": {"name": "Later", "randomElementAllCountry": true}}],
        "preview": "b"})");
    ASSERT_THAT(result.problems, testing::IsEmpty());
    const game::Catalogue& catalogue = result.catalogue;
    ASSERT_EQ(catalogue.ages.size(), 2u);
    const game::LevelTable& first = catalogue.ages[0].levelTable;
    EXPECT_EQ(first.name, "Normal Building");
    ASSERT_EQ(first.Count(), 2);
    EXPECT_EQ(first.worlds[0].world.iD, "a");
    EXPECT_EQ(first.worlds[0].world.price, 30);
    EXPECT_EQ(first.worlds[1].name, "B");
    const game::Age& second = catalogue.ages[1];
    EXPECT_EQ(second.needToUnlock, 2);
    EXPECT_TRUE(second.isUnLock && second.isNew && second.isComingSoon);
    EXPECT_TRUE(second.levelTable.randomElementAllCountry);
    EXPECT_EQ(second.levelTable.Count(), 0);
    // The second age has no worlds key at all. That makes an empty table and not a problem, and
    // picking a random world from it gives null.
    EXPECT_EQ(second.levelTable.GetRandomWorld(), nullptr);
    EXPECT_EQ(catalogue.preview.world.iD, "b");
    EXPECT_EQ(result.worlds.size(), 2u);  // the preview names a world, it adds none
}

// A broken file is a problem naming the file, never a crash or a world.
TEST(CatalogueTest, BrokenFilesAreProblems) {
    struct Row {
        std::string text;
        std::string fragment;
    };
    const Row rows[] = {
        {"{not json", "not valid JSON"},
        {R"({"worlds": [{"iD": "a", "price": 1E400}]})", "not valid JSON"},  // too large for a double
        {R"({"worlds": {}})", "expected an object with a \"worlds\" array"},
        {R"({"worlds": [{"iD": "a"}, {"iD": "a"}]})", "\"a\" is already used by $.worlds[0]"},
    };
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::filesystem::path file = folder / "catalogue.json";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::ofstream(file) << row.text;
        const game::CatalogueLoadResult result = game::LoadCatalogue(file);
        // A single problem has to carry both the file name at its start and the fragment; spread
        // over two problems they do not count.
        const bool found = std::any_of(result.problems.begin(), result.problems.end(), [&](const std::string& p) {
            return p.starts_with(file.string() + ": ") && p.find(row.fragment) != std::string::npos;
        });
        // The empty list gets a message of its own, since front() on an empty vector is undefined.
        EXPECT_TRUE(found) << (result.problems.empty() ? "no problem" : result.problems.front());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
