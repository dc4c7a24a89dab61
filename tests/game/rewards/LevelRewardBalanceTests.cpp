/*
 * Tests how the end-of-level reward numbers are read from JSON and what happens when the text is
 * wrong. Parsing returns a balance together with a list of problems, each carrying a JSON path. A
 * text without problems replaces the built-in numbers, and one with problems leaves them in force.
 * Loading from disk adds the case of a file that does not exist.
 */
#include "game/rewards/LevelRewardBalance.h"

#include "game/scenes/CatalogueScenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using game::JsonProblem;
using game::LevelRewardBalance;

// Keeps just the paths, so the expectations below do not depend on the wording of the messages.
std::vector<std::string> Paths(const std::vector<JsonProblem>& problems) {
    std::vector<std::string> paths;
    for (const JsonProblem& p : problems) paths.push_back(p.path);
    return paths;
}

TEST(LevelRewardBalanceTest, TheShippedFileReadsAsTheBuiltInBalance) {
    const std::filesystem::path content = game::FindContentFolder();
    ASSERT_FALSE(content.empty()) << "no content folder";
    const auto read = game::LoadLevelRewardBalance(content / LevelRewardBalance::FileName);
    EXPECT_THAT(read.problems, testing::IsEmpty());
    const LevelRewardBalance shipped = read.balance;
    // A default-constructed balance holds the built-in numbers. Comparing field by field means
    // that a change to either the file or the code alone fails here.
    const LevelRewardBalance builtIn;
    EXPECT_EQ(shipped.luckyBoxes, builtIn.luckyBoxes);
    EXPECT_EQ(shipped.multiplierWeights, builtIn.multiplierWeights);
    EXPECT_EQ(shipped.firstMultiplier, builtIn.firstMultiplier);
    EXPECT_EQ(shipped.luckyDiamondsLeast, builtIn.luckyDiamondsLeast);
    EXPECT_EQ(shipped.luckyDiamondsMost, builtIn.luckyDiamondsMost);
    EXPECT_EQ(shipped.extraSeconds, builtIn.extraSeconds);
    EXPECT_EQ(shipped.maxVideos, builtIn.maxVideos);
}

TEST(LevelRewardBalanceTest, ADifferentBalanceIsTakenAsWritten) {
    // Also covers values at the edge of what is allowed: a weight of 0 next to positive ones, and
    // a least amount equal to the most.
    const auto read = game::ParseLevelRewardBalance(R"({
        "end_of_level": {"lucky_boxes": 2, "first_multiplier": 3, "multiplier_weights": [1, 0, 9]},
        "lucky_box": {"diamonds_least": 2, "diamonds_most": 2},
        "challenge": {"extra_seconds": 45, "max_videos": 1}})");
    ASSERT_THAT(read.problems, testing::IsEmpty());
    EXPECT_EQ(read.balance.luckyBoxes, 2);
    EXPECT_EQ(read.balance.firstMultiplier, 3);
    EXPECT_EQ(read.balance.multiplierWeights, (std::vector<int>{1, 0, 9}));
    EXPECT_EQ(read.balance.luckyDiamondsLeast, 2);
    EXPECT_EQ(read.balance.extraSeconds, 45);
    EXPECT_EQ(read.balance.maxVideos, 1);
}

TEST(LevelRewardBalanceTest, EveryProblemIsNamedByItsJsonPathAndTheBuiltInBalanceStays) {
    struct Case {
        const char* text;
        std::vector<std::string> paths;
    };
    // A missing section is reported once under its own path, not once per field. The fourth text
    // shows that reading goes on after a mistake and gathers them all; a most below the least is
    // reported on the most. In the last text each weight is allowed by itself, but together they
    // add up to nothing, so the path names the whole list.
    const Case cases[] = {
        {"not json", {"$"}},
        {"[]", {"$"}},
        {R"({"end_of_level": {"lucky_boxes": 4, "first_multiplier": 2, "multiplier_weights": [40]},
             "lucky_box": {"diamonds_least": 1, "diamonds_most": 4}})",
         {"$.challenge"}},
        {R"({"end_of_level": {"lucky_boxes": "4", "first_multiplier": 0, "multiplier_weights": [40, -1, 2.5]},
             "lucky_box": {"diamonds_least": 3, "diamonds_most": 2, "extra": 1},
             "challenge": {"extra_seconds": 0, "max_videos": 3}})",
         {"$.end_of_level.lucky_boxes", "$.end_of_level.first_multiplier", "$.end_of_level.multiplier_weights[1]",
          "$.end_of_level.multiplier_weights[2]", "$.lucky_box.extra", "$.lucky_box.diamonds_most",
          "$.challenge.extra_seconds"}},
        {R"({"end_of_level": {"lucky_boxes": 4, "first_multiplier": 2, "multiplier_weights": [0, 0]},
             "lucky_box": {"diamonds_least": 1, "diamonds_most": 4},
             "challenge": {"extra_seconds": 30, "max_videos": 3}})",
         {"$.end_of_level.multiplier_weights"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = game::ParseLevelRewardBalance(c.text);
        EXPECT_THAT(Paths(read.problems), testing::UnorderedElementsAreArray(c.paths));
        // One problem is enough to refuse the whole text. The third case has acceptable weights of
        // its own, yet the built-in ones are expected back.
        EXPECT_EQ(read.balance.multiplierWeights, LevelRewardBalance{}.multiplierWeights);
        EXPECT_EQ(read.balance.luckyBoxes, 4);
    }
}

TEST(LevelRewardBalanceTest, AMissingFileKeepsTheBuiltInBalanceWithoutAProblem) {
    // An absent file is a normal state, unlike an empty or broken text, so nothing is reported.
    const auto read = game::LoadLevelRewardBalance("/nonexistent/level-rewards.json");
    EXPECT_THAT(read.problems, testing::IsEmpty());
    EXPECT_EQ(read.balance.extraSeconds, 30);
}

}  // namespace
