// The tutorials as a first-time player meets them: the guided first level with its hand and
// covers, step by step; the second tutorial on the first zoom.

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/HouseController.h"
#include "game/building/MoveObject.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/Tutorial.h"
#include "game/levels/Tutorial2.h"
#include "tests/scenarios/ShippedLevels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::ShippedLevels;

class TutorialScenarioTest : public ShippedLevels {
public:
    static bool TutorialDone() { return engine::Prefs::GetInt(game::TutorialPrefKey::FirstTutorial, 0) == 1; }
    /// Which covers are up: top bar, building, tray.
    static std::vector<bool> Covers() { return {Shown("TopCover"), Shown("BuildingCover"), Shown("TrayCover")}; }
    static bool TrayScrolls() { return game::Inventory::Instance()->GetScrollRect(0)->horizontal; }
};

TEST_F(TutorialScenarioTest, TheGuidedStepsOpenOneControlAtATimeAndStoreTheTutorialAtTheirEnd) {
    Visit(std::string(game::TutorialWorldId));
    Step(2);
    const std::vector<int> ids = game::ReadPlayState().ids;
    ASSERT_EQ(ids.size(), 4u);

    // Step 1: only the first part can be dragged; the tray does not scroll; the building is covered.
    EXPECT_THAT(Covers(), ElementsAre(true, true, false));
    EXPECT_TRUE(Shown("Hand"));
    EXPECT_FALSE(TrayScrolls());
    EXPECT_TRUE(game::HouseController::Lock);
    PlayParts({ids[1], ids[3]});
    EXPECT_THAT(game::ReadPlayState().placed, IsEmpty()) << "locked by the tutorial";
    PlayParts({ids[0]});
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(ids[0]));
    EXPECT_TRUE(log().Contains("sent Event: 1_move component to the right place"));

    // Step 2: scroll the tray to its end.
    EXPECT_TRUE(TrayScrolls());
    EXPECT_FALSE(TutorialDone());
    Play(ScrollTrayToItsEnd);
    EXPECT_TRUE(log().Contains("sent Event: 2_swipe to find the right component"));
    // Step 3 (the building already faces the viewer) leads straight to step 4: the last part.
    EXPECT_TRUE(log().Contains("sent Event: 3_rotate to find the right component"));
    EXPECT_THAT(Covers(), ElementsAre(true, true, false));
    EXPECT_FALSE(TrayScrolls());
    PlayParts({ids[1]});
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAre(ids[0])) << "only the last part is free";
    EXPECT_FALSE(TutorialDone());
    PlayParts({ids[3]});

    // Step 5: done; the tray and the building are the player's.
    EXPECT_TRUE(TutorialDone());
    EXPECT_TRUE(log().Contains("sent Event: 4_move component to the right place"));
    EXPECT_THAT(Covers(), ElementsAre(false, false, false));
    EXPECT_FALSE(Shown("Hand"));
    EXPECT_FALSE(game::HouseController::Lock);
    PlayParts({ids[1], ids[2]});
    EXPECT_TRUE(game::ReadPlayState().complete);

    // Played again, the tutorial removes itself and brings the second tutorial instead.
    Visit(std::string(game::TutorialWorldId));
    Step(3);
    EXPECT_EQ(engine::SceneManager::FindAny<game::Tutorial>(), nullptr);
    EXPECT_NE(engine::SceneManager::FindAny<game::Tutorial2>(), nullptr);
}

TEST_F(TutorialScenarioTest, TheTurnStepWaitsForTheBuildingToFaceTheViewer) {
    Visit(std::string(game::TutorialWorldId));
    Step(2);
    const std::vector<int> ids = game::ReadPlayState().ids;
    PlayParts({ids[0]});
    // The building is turned away before the tray reaches its end: the turn step now waits.
    game::HouseController::Instance()->SwipeTo(game::Direction::W);
    StepSeconds(0.7);
    Play(ScrollTrayToItsEnd);
    EXPECT_TRUE(log().Contains("sent Event: 2_swipe to find the right component"));
    EXPECT_FALSE(log().Contains("sent Event: 3_"))
        << "facing " << static_cast<int>(game::HouseController::Instance()->currentDirection);
    EXPECT_THAT(Covers(), ElementsAre(true, false, true)) << "only the building is open";
    Play("swipe left\nframes 40\n");  // from W a quarter turn on, to S
    EXPECT_TRUE(log().Contains("sent Event: 3_rotate to find the right component"));
    EXPECT_TRUE(game::HouseController::Lock);
}

TEST_F(TutorialScenarioTest, TheSecondTutorialWalksThroughZoomPanAndBack) {
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    Visit("cottage");
    Tap("Zoom");
    Step(2);
    ASSERT_NE(engine::SceneManager::FindAny<game::Tutorial2>(), nullptr) << "the first zoom brings it";
    auto layer = [](int index) { return engine::SceneManager::FindAny<game::Tutorial2>()->layer[index]->activeSelf(); };
    EXPECT_TRUE(layer(game::Tutorial2::ZoomLayer));

    Play("press 0 440 900\nand press 1 640 900\nmove 0 400 900 6\nand move 1 680 900 6\nrelease 0\nand release 1\n");
    EXPECT_TRUE(log().Contains("sent Event: 1_zoom"));
    StepSeconds(2.2);
    EXPECT_TRUE(layer(game::Tutorial2::MoveLayer));
    // The drag counts once a finger has gone up since the instruction showed.
    Play("press 540 1000\nrelease\npress 540 1000\nmove 640 1100 10\nrelease\n");
    EXPECT_TRUE(log().Contains("sent Event: 2_move"));
    StepSeconds(2.2);
    EXPECT_TRUE(layer(game::Tutorial2::BackLayer));
    EXPECT_FALSE(engine::Prefs::HasKey(game::TutorialPrefKey::SecondTutorial));
    Play("key escape\nframes 3\n");
    EXPECT_TRUE(log().Contains("sent Event: 3_back to play view"));
    EXPECT_EQ(engine::Prefs::GetInt(game::TutorialPrefKey::SecondTutorial, 0), 1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(layer(i)) << i;
}

}  // namespace
