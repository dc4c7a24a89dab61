// Leaving, finishing and reopening levels the way a player does, headless: the back button, the
// tutorial world's end, and what a building shows when it is opened again.

#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "game/building/BuildingKeys.h"
#include "game/building/GameManger.h"
#include "game/building/Inventory.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "tests/game/support/GameWorld.h"
#include "tests/scenarios/ShippedLevels.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// The shipped catalogue, with the level's back button and its cover at hand.
class LevelFlow : public testing_support::ShippedCatalogue {
public:
    // Hides the base method to check the id first, so a mistyped world is reported by name. The
    // call below must stay qualified with the base class, or this method would call itself without
    // end. A failed assertion returns only from here; the calling test runs on.
    void Visit(const std::string& worldId) {
        ASSERT_NE(game::FindWorld(worlds, worldId), nullptr) << worldId;
        ShippedCatalogue::Visit(worldId);
    }
    /// A press and release on the named node's middle, without waiting for frames.
    void TapNode(const std::string& name) {
        engine::Node* node = engine::SceneManager::FindNode(name);
        ASSERT_NE(node, nullptr) << name;
        const engine::RectTransform& rect = engine::RectTransform::Of(*node);
        // The middle is taken in the node's own coordinates and converted to the screen, so the
        // tap follows the layout wherever the node ends up. The caller has to step frames itself,
        // which lets a test look at a fade halfway through.
        Touch().Press(0, rect.LocalToScreen(rect.rect().center())).Release(0);
    }
    // Gives null when no level or no cover exists, so tests assert on it before using it. It is
    // looked up on each call and not kept, because a scene change may replace the level that holds
    // it.
    static engine::ScreenTransition* Cover() {
        const game::GameManger* level = game::GameManger::Instance();
        return level ? level->effect.Get() : nullptr;
    }
};

TEST(LevelFlowScenarioTest, BackWithoutAMenuFadesBackIntoThePlayableLevel) {
    LevelFlow flow;
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    flow.Visit("cottage");
    flow.PlayParts({1});

    flow.TapNode("Back");
    // A short step stops inside the fade: the cover is active and its factor is above zero, which
    // proves that leaving really began before the load failed.
    flow.StepSeconds(0.3);
    ASSERT_NE(LevelFlow::Cover(), nullptr);
    EXPECT_TRUE(LevelFlow::Cover()->node().activeSelf()) << "the leaving fade has begun";
    EXPECT_GT(LevelFlow::Cover()->factor(), 0.0f);
    flow.StepSeconds(1.5);

    // Two entries are expected for one failure: the error about the unregistered scene and a
    // warning that the player stays in the level.
    EXPECT_TRUE(flow.log().Contains(engine::LogLevel::Error,
                                    "Scene 'Menu' couldn't be loaded: no scene of that name is registered; "
                                    "'Cottage' stays the active scene"));
    EXPECT_TRUE(flow.log().Contains(engine::LogLevel::Warning,
                                    "Scene 'Menu' couldn't be loaded: the player stays in the level"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Cottage");
    ASSERT_NE(LevelFlow::Cover(), nullptr) << "the level interface is still loaded";
    EXPECT_FALSE(LevelFlow::Cover()->node().activeSelf()) << "the cover is gone, not left black";
    EXPECT_FLOAT_EQ(LevelFlow::Cover()->factor(), 0.0f);

    // The back key and the next part work as before.
    flow.Play("key escape\nframes 40\n");
    EXPECT_FALSE(LevelFlow::Cover()->node().activeSelf());
    flow.PlayParts({2});
    // Part 1 was placed before the failed exit and part 2 after it, so the list shows that nothing
    // was lost and that placing still works.
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(1, 2));
}

TEST(LevelFlowScenarioTest, AWorldWhoseSceneCannotLoadLeavesThePlayerWhereTheyAre) {
    LevelFlow flow;
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    flow.Visit("cottage");
    // This is a copy of the cottage's record, so changing its id and scene leaves the catalogue as
    // it was. Only the scene name makes the load fail.
    game::World missing = *game::FindWorld(flow.worlds, "cottage");
    missing.iD = "nowhere";
    missing.scene = "Nowhere";

    game::LevelManager::Instance()->OpenScene(missing, true);
    flow.Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Cottage");
    // The two scenes are the building and the level interface; a third would mean that the
    // interface was loaded although its building was not.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2u) << "no second level interface on top";
    EXPECT_TRUE(flow.Started());
}

TEST(LevelFlowScenarioTest, FinishingTheTutorialWorldBringsLaterProgressBack) {
    LevelFlow flow;
    // The test depends on empty storage: with the tutorial already stored as finished, the second
    // visit would restore the parts and the counter would not read 0.
    ASSERT_FALSE(engine::Prefs::HasKey(game::TutorialPrefKey::FirstTutorial)) << "a first launch";
    flow.Visit("cottage");
    flow.PlayParts({1, 2});
    // The second visit separates what is saved from what is shown: the saved list still holds
    // parts 1 and 2 while the counter starts from 0.
    flow.Visit("cottage");
    const game::PlayState before = game::ReadPlayState();
    EXPECT_EQ(before.counter, fmt::format("0/{}", before.ids.size())) << "before the tutorial, progress is ignored";
    EXPECT_THAT(before.placed, ElementsAre(1, 2)) << "but it stays saved";
    EXPECT_FALSE(engine::Prefs::HasKey(game::TutorialPrefKey::FirstTutorial)) << "another world finishes nothing";

    flow.Visit(std::string(game::TutorialWorldId));
    // The ids are copied here because the steps below use both ends of the list, and later visits
    // load another world.
    const std::vector<int> tutorialParts = game::ReadPlayState().ids;
    // The guided steps: the first part, the tray scrolled to its end, the last part.
    flow.PlayParts({tutorialParts.front()});
    flow.Play(LevelFlow::ScrollTrayToItsEnd);
    EXPECT_FALSE(engine::Prefs::HasKey(game::TutorialPrefKey::FirstTutorial)) << "not finished with a step left";
    // The last part completes the guided steps and stores the flag, although the parts between the
    // first and the last are still missing. Finishing the tutorial and completing its building are
    // separate events.
    flow.PlayParts({tutorialParts.back()});
    EXPECT_EQ(engine::Prefs::GetInt(game::TutorialPrefKey::FirstTutorial, 0), 1);
    // The first and last parts are already on, so the range leaves out both ends: of ids 1 to 5 it
    // plays 2, 3 and 4.
    flow.PlayParts(std::vector<int>(tutorialParts.begin() + 1, tutorialParts.end() - 1));
    ASSERT_TRUE(game::ReadPlayState().complete);

    flow.Visit("cottage");
    // Parts 1 and 2 were saved before the tutorial was finished. Naming them again must not store
    // them twice, so the saved list ends as 1, 2, 3.
    flow.PlayParts({1, 2, 3});
    flow.Visit("cottage");
    const game::PlayState state = game::ReadPlayState();
    EXPECT_THAT(state.placed, ElementsAre(1, 2, 3));
    EXPECT_EQ(state.counter, fmt::format("3/{}", state.ids.size()));
}

TEST(LevelFlowScenarioTest, ACompletedBuildingReopensWithItsFullCounterAndLabelledBestTime) {
    LevelFlow flow;
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    flow.Visit("cottage");
    const std::vector<int> ids = game::ReadPlayState().ids;
    const std::string full = fmt::format("{0}/{0}", ids.size());
    flow.PlayParts({1, 2, 3});
    EXPECT_EQ(game::ReadPlayState().counter, fmt::format("3/{}", ids.size()));
    // Reopening with three parts placed checks that the counter starts from the restored parts;
    // part 4 then has to bring it to 4, not to 1.
    flow.Visit("cottage");
    EXPECT_EQ(game::ReadPlayState().counter, fmt::format("3/{}", ids.size())) << "restored parts count";
    flow.PlayParts({4});
    EXPECT_EQ(game::ReadPlayState().counter, fmt::format("4/{}", ids.size()));
    // Skipping four entries is right only while the list begins with parts 1 to 4, the ones
    // already placed.
    flow.PlayParts(std::vector<int>(ids.begin() + 4, ids.end()));
    ASSERT_TRUE(game::ReadPlayState().complete);
    const int best = engine::Prefs::GetInt(game::InventoryPrefKey::BestTime("cottage"), 0);
    // Zero is also the default for a missing key, so this stops the test before it compares the
    // banner with a record that was never stored.
    ASSERT_GT(best, 0);

    struct Row {
        const char* label;
        bool tutorialDone;  // without it the saved parts are not restored, yet the building is finished
    };
    // The order of the rows matters: the first needs the tutorial flag still set, and the second
    // deletes it for good.
    for (const Row& row : {Row{"restored", true}, Row{"not restored", false}}) {
        SCOPED_TRACE(row.label);
        if (!row.tutorialDone) engine::Prefs::DeleteKey(game::TutorialPrefKey::FirstTutorial);
        flow.Visit("cottage");
        flow.Step(2);
        const game::PlayState state = game::ReadPlayState();
        EXPECT_TRUE(state.complete);
        EXPECT_EQ(state.counter, full) << "a finished building never reads 0/N";
        const game::Inventory* tray = game::Inventory::Instance();
        // The record is kept in seconds and shown as hours, minutes and seconds: 3725 gives 3725 /
        // 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so 01:02:05.
        EXPECT_EQ(tray->timeRecord->text,
                  fmt::format("Best Record: {:02}:{:02}:{:02}", best / 3600, best / 60 % 60, best % 60));
        EXPECT_TRUE(engine::SceneManager::FindNode("TimeRecord") != nullptr) << "the record banner is shown";
    }
}

}  // namespace
