#include "game/levels/ListWorld.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelManager.h"
#include "tests/game/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

game::Level MakeLevel(const std::string& iD, bool randomElement = false) {
    game::Level level;
    level.world.iD = iD;
    level.world.randomElement = randomElement;
    return level;
}

game::Age MakeAge(std::string table, std::vector<game::Level> levels, int needToUnlock = 0, bool isUnLock = false) {
    game::Age age;
    age.levelTable.name = std::move(table);
    age.levelTable.worlds = std::move(levels);
    age.needToUnlock = needToUnlock;
    age.isUnLock = isUnLock;
    return age;
}

/// A menu scene whose catalogue loads as the scene does.
class ListWorldTest : public testing::Test {
protected:
    ListWorldTest() {
        engine::SceneManager::Register("Menu", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Menu");
        world.Step();
    }
    game::ListWorld& Load(std::vector<game::Age> ages) {
        engine::Node& node = engine::Node::Create("ListWorld");
        node.SetActive(false);
        auto& list = node.AddComponent<game::ListWorld>();
        list.ages = std::move(ages);
        node.SetActive(true);
        return list;
    }

    testing_support::GameWorld world;
};

TEST_F(ListWorldTest, OnlyAMarkOfOneCompletesAWorldAndCountsOnceInARun) {
    engine::Prefs::SetInt("a", 1);
    engine::Prefs::SetInt("b", 2);
    // "a" twice: one building listed in two tables shares its mark and counts once.
    const std::vector<game::Age> ages{MakeAge("T", {MakeLevel("a"), MakeLevel("b"), MakeLevel("c")}),
                                      MakeAge("U", {MakeLevel("a")})};
    game::ListWorld& first = Load(ages);
    EXPECT_TRUE(first.ages[0].levelTable.worlds[0].world.isDone);
    EXPECT_FALSE(first.ages[0].levelTable.worlds[1].world.isDone);
    EXPECT_FALSE(first.ages[0].levelTable.worlds[2].world.isDone);
    EXPECT_TRUE(first.ages[1].levelTable.worlds[0].world.isDone);
    EXPECT_THAT(game::ListWorld::Id, ElementsAre("a"));

    // A second menu load in the same run adds what was completed since, nothing twice.
    engine::Prefs::SetInt("c", 1);
    Load(ages);
    EXPECT_THAT(game::ListWorld::Id, ElementsAre("a", "c"));
    EXPECT_EQ(game::LevelManager::Instance()->totalLevelDone, 2);
}

TEST_F(ListWorldTest, AnAgeIsClosedWhileThePreviousOneHasTooFewCompletedWorlds) {
    engine::Prefs::SetInt("a", 1);
    struct Row {
        int need;
        bool closed;
    };
    for (const Row row : {Row{0, false}, Row{1, false}, Row{2, true}}) {
        SCOPED_TRACE(row.need);
        // The first age keeps its authored flag whatever the marks say.
        game::ListWorld& list = Load({MakeAge("T", {MakeLevel("a"), MakeLevel("b")}, 5, true),
                                      MakeAge("U", {MakeLevel("c")}, row.need, !row.closed), MakeAge("V", {}, 0, true),
                                      MakeAge("W", {}, 1, false)});
        EXPECT_TRUE(list.ages[0].isUnLock);
        EXPECT_EQ(list.ages[1].isUnLock, row.closed);
        EXPECT_FALSE(list.ages[2].isUnLock);  // needs none
        EXPECT_EQ(list.ages[2].isDone(), 0);  // an empty table has nothing done
        EXPECT_TRUE(list.ages[3].isUnLock);   // after an empty age
    }
}

// The remote switch is on by default: tables other than the two named ones randomise; those
// keep what was authored unless the table asks for randomisation everywhere.
TEST_F(ListWorldTest, RandomisationFollowsTheTableAndTheRemoteSwitch) {
    game::Age everywhere = MakeAge("Popular Building", {MakeLevel("c", false)});
    everywhere.levelTable.randomElementAllCountry = true;
    game::ListWorld& list = Load({MakeAge("Normal Building", {MakeLevel("a", false), MakeLevel("b", true)}),
                                  MakeAge("Seaside", {MakeLevel("d", false)}), everywhere});
    EXPECT_FALSE(list.ages[0].levelTable.worlds[0].world.randomElement);
    EXPECT_TRUE(list.ages[0].levelTable.worlds[1].world.randomElement);
    EXPECT_TRUE(list.ages[1].levelTable.worlds[0].world.randomElement);
    EXPECT_TRUE(list.ages[2].levelTable.worlds[0].world.randomElement);
}

}  // namespace
