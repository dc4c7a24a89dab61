/*
 * Tests the manager that opens levels, keeps their mode flags, reports starts and finishes, and
 * downloads scenes. Opening clears the event bus, records the world and its mode, and then loads
 * the level scene together with "Main Scene", after a fade if an overlay is registered. The
 * manager outlives scene loads, so the fixture fetches it once and the tests keep using that
 * pointer. Reports are checked in two places: the log and the analytics file in the world's data
 * folder.
 */
#include "game/levels/LevelManager.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"
#include "tests/game/support/GameWorld.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::LevelType;

// The index is 11 and the display string is "12" on purpose: the log record prints the first and
// analytics sends the second, so a mix-up would show.
game::World Cottage() {
    game::World world;
    world.iD = "cottage";
    world.scene = "Cottage";
    world.nameOfWorld = "Old Cottage";
    world.levelString = "12";
    world.indexLevel = 11;
    world.priceType = game::PriceType::DailyReward;
    return world;
}

// Cuts each line down to the part from "event" on, so that whatever stands before it does not
// affect the comparison. A file that does not exist yields an empty list, which is what a test
// expects when nothing was sent.
std::vector<std::string> AnalyticsLines(const testing_support::GameWorld& world) {
    std::vector<std::string> lines;
    std::ifstream in(world.dataDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("\"event\"")));
    return lines;
}

class LevelManagerTest : public testing::Test {
protected:
    LevelManagerTest() {
        for (const char* name : {"Menu", "Cottage", "Main Scene"})
            engine::SceneManager::Register(name, [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Menu");
        world.Step();
        levels = game::LevelManager::Instance();
    }
    // Order counts: the level scene must come first and "Main Scene" second.
    void ExpectLoaded(const std::vector<std::string>& names) {
        std::vector<std::string> loaded;
        for (std::size_t i = 0; i < engine::SceneManager::sceneCount(); ++i)
            loaded.push_back(engine::SceneManager::GetSceneAt(i).name);
        EXPECT_EQ(loaded, names);
    }

    testing_support::GameWorld world;
    game::LevelManager* levels = nullptr;
};

struct Counter {
    void Count() { ++runs; }
    int runs = 0;
};

TEST_F(LevelManagerTest, OpeningALevelEmptiesTheBusMarksTheWorldAndLoadsBothScenes) {
    Counter stale;
    // This handler stands for one left behind by the scene before. Raising its event after the
    // open must not reach it, or it could run on objects that are gone.
    game::MyEvent::OnPutObjectComplete.Add(&stale, &Counter::Count);
    levels->isPreview = true;
    levels->OpenScene(Cottage(), true);
    EXPECT_FALSE(levels->isPreview);
    EXPECT_TRUE(levels->success);
    EXPECT_EQ(levels->world.iD, "cottage");
    game::MyEvent::OnEvent(game::MyEventType::OnPutObjectComplete);
    EXPECT_EQ(stale.runs, 0) << "no handler of the previous scene survives";
    EXPECT_EQ(engine::Prefs::GetInt("cottageFirst_Time"), 1);
    world.Step();
    ExpectLoaded({"Cottage", "Main Scene"});
    EXPECT_EQ(game::LevelManager::Instance(), levels) << "the manager survives the load";

    // The value 7 is a marker. If the reload wrote the opened mark again, it would be back to 1.
    engine::Prefs::SetInt("cottageFirst_Time", 7);
    levels->ReloadLevel();
    world.Step();
    EXPECT_FALSE(levels->success) << "a replay";
    EXPECT_EQ(engine::Prefs::GetInt("cottageFirst_Time"), 7) << "the opened mark is written once";
    ExpectLoaded({"Cottage", "Main Scene"});
}

// The rows run on one manager and their order matters, as a flag may carry over. The challenge
// flag set by the first row is still on in the second, the third clears both flags, and so the
// last row finds it off.
TEST_F(LevelManagerTest, ModeFlagsFollowTheWorldsType) {
    struct Row {
        LevelType type;
        bool challenge, bigMap;
    };
    // A big map keeps the challenge flag as it was, and the other way round.
    for (const Row& r : {Row{LevelType::Challenge, true, false}, Row{LevelType::BigMap, true, true},
                         Row{LevelType::None, false, false}, Row{LevelType::BigMap, false, true}}) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(r.type));
        game::World target = Cottage();
        target.levelType = r.type;
        // No frame runs before the checks, so the type and both flags have to be set within the
        // call itself.
        levels->OpenScene(target, true);
        EXPECT_EQ(levels->type, r.type);
        EXPECT_EQ(levels->isChallenge, r.challenge);
        EXPECT_EQ(levels->isBigMap, r.bigMap);
    }
}

TEST_F(LevelManagerTest, StartsAreCountedLoggedAndReported) {
    levels->world = Cottage();
    levels->ReportStartEvent(25);
    levels->ReportStartEvent(25);
    EXPECT_EQ(levels->GetCountPlay(), 2);
    // The name and the price type are written in lower case. The count is 1 since this is the
    // record of the first of the two starts, while the counter has reached 2 by now.
    const std::string firstRecord =
        "**********level_number : 11 \n**********level_name : old cottage \n**********level_count : 1 \n"
        "**********level_diff : 25 steps \n**********level_type : dailyreward \n**********Time :  \n";
    EXPECT_TRUE(world.log().Contains(firstRecord)) << "the count includes the start being reported";
    EXPECT_TRUE(world.log().Contains("level_start: 12"));
    EXPECT_EQ(AnalyticsLines(world), std::vector<std::string>(2, R"("event":"level_start","params":{"level":"12"}})"));
}

TEST_F(LevelManagerTest, OnlyAWinSendsLevelComplete) {
    levels->world = Cottage();
    // Leaving and restarting still write a full record to the log, but they must send nothing to
    // analytics.
    levels->ReportFinishEvent(8, "leave", 40, 37, 1);
    levels->ReportFinishEvent(8, "restart", 41, 12, 0);
    EXPECT_TRUE(AnalyticsLines(world).empty());
    EXPECT_TRUE(
        world.log().Contains("**********result : leave \n**********time : 40 \n**********progress : 37 \n"
                             "**********hint : 1 \n"));
    levels->ReportFinishEvent(8, "win", 90, 100, 2);
    EXPECT_TRUE(world.log().Contains("level_complete: 12"));
    EXPECT_EQ(AnalyticsLines(world), std::vector<std::string>{R"("event":"level_complete","params":{"level":"12"}})"});
    EXPECT_EQ(levels->GetCountPlay(), 0) << "finishes do not count plays";
}

TEST_F(LevelManagerTest, WithAFadeTheLevelLoadsOnceTheOverlayIsOpaque) {
    engine::Node& fadeNode = engine::Node::Create("Fade");
    auto& fade = fadeNode.AddComponent<engine::Image>();
    fade.color = engine::Color{0, 0, 0, 0};
    fadeNode.SetActive(false);
    levels->RegisterFade(&fade);
    levels->OpenScene(Cottage(), true);
    EXPECT_TRUE(fadeNode.activeSelf());
    // At 0.3 seconds the overlay is half-transparent and the menu is still loaded. The second 0.3
    // seconds complete the fade, and the extra frame lets the requested load take place.
    world.StepSeconds(0.3);
    ExpectLoaded({"Menu"});
    EXPECT_GT(fade.color.a, 0.0f);
    EXPECT_LT(fade.color.a, 1.0f);
    world.StepSeconds(0.3);
    world.Step();
    ExpectLoaded({"Cottage", "Main Scene"});
}

// A level that cannot be opened fades the overlay back out and leaves the player in the menu.
TEST_F(LevelManagerTest, AFadedLevelThatCannotOpenFadesBackOut) {
    struct Row {
        bool isLocal;
        std::string notice;  // logged; empty for none
    };
    // Both worlds name a scene that was never registered. The local one fails silently, while the
    // other, which has a link to download from, also logs a notice.
    for (const Row& row : {Row{true, ""}, Row{false, "notice: Can't Load this map"}}) {
        SCOPED_TRACE(row.isLocal);
        engine::Node& fadeNode = engine::Node::Create("Fade");
        auto& fade = fadeNode.AddComponent<engine::Image>();
        fade.color = engine::Color{0, 0, 0, 0};
        levels->RegisterFade(&fade);
        game::World missing = Cottage();
        missing.scene = "Nowhere";
        missing.isLocal = row.isLocal;
        missing.linkScene = "Worlds/nowhere";
        levels->OpenScene(missing, true);
        // Long enough for the fade to black and the fade back. The node must end up inactive as
        // well as clear, so that it no longer covers the menu.
        world.StepSeconds(1.2);
        ExpectLoaded({"Menu"});
        EXPECT_FALSE(fadeNode.activeSelf()) << "the overlay is gone, not left black";
        EXPECT_FLOAT_EQ(fade.color.a, 0.0f);
        if (!row.notice.empty()) {
            EXPECT_TRUE(world.log().Contains(row.notice));
        }
        // The manager lives on into the next row, so this row's overlay is removed and a new one
        // is registered in its place.
        fadeNode.Destroy();
        world.Step();
    }
}

TEST_F(LevelManagerTest, ADownloadedSceneRunsItsContinuationAtOnceAndAFailedDownloadNever) {
    // The mark that a scene is downloaded is "Streaming" followed by its link, here for
    // "Worlds/pier".
    engine::Prefs::SetInt("StreamingWorlds/pier", 1);
    int runs = 0;
    EXPECT_TRUE(game::LevelManager::IsDownLoaded("Worlds/pier"));
    // The result tells whether a download was started. False means the scene was already there and
    // the continuation has run before the call returned.
    EXPECT_FALSE(levels->DownLoadScene("Worlds/pier", [&runs] { ++runs; }));
    EXPECT_EQ(runs, 1) << "at once, without a panel";
    EXPECT_FALSE(levels->display) << "no panel was made";
    // Offline: the download starts, shows its panel and fails in a later frame.
    EXPECT_FALSE(game::LevelManager::IsDownLoaded("Worlds/fort"));
    EXPECT_TRUE(levels->DownLoadScene("Worlds/fort", [&runs] { ++runs; }));
    ASSERT_TRUE(levels->display);
    EXPECT_TRUE(levels->display->IsShown());
    EXPECT_TRUE(levels->downloading);
    // The failure arrives in a later frame. It must close the panel and reset the downloading flag
    // without running the continuation, so the count stays at the 1 from the first scene.
    world.Step(2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(world.log().Contains("notice: Please check your internet connection."));
    EXPECT_FALSE(game::LevelManager::IsDownLoaded("Worlds/fort"));
    EXPECT_FALSE(levels->display->IsShown());
    EXPECT_FALSE(levels->downloading);
    ASSERT_NE(levels->lastDownload(), nullptr);
    EXPECT_EQ(levels->lastDownload()->state(), game::WorldDownloadState::Failed);
}

TEST_F(LevelManagerTest, ASecondManagerRemovesItself) {
    engine::Node& second = engine::Node::Create("Second");
    second.AddComponent<game::LevelManager>();
    // The frame gives the second manager time to go. The first must remain the instance, as it
    // holds the state of the open level.
    world.Step();
    EXPECT_EQ(game::LevelManager::Instance(), levels);
    EXPECT_EQ(engine::SceneManager::FindNode("Second"), nullptr);
}

}  // namespace
