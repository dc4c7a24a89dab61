// Each authored building played headless the way a player plays it: thumbnails pressed and dragged
// onto the building through the scripted touch, the building turned by swipes.

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/building/BuildingKeys.h"
#include "game/building/CameraRotate.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "tests/game/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using testing::ElementsAreArray;

// A GameWorld with one building open, plus helpers that play it by touch and read back what was
// saved, logged and shown. The thumbnails and the tray are looked up again on each call, because a
// new visit replaces the scene they live in.
class BuildingScenario : public testing_support::GameWorld {
public:
    // The order matters: an empty scene runs first, then the real scenes are registered, the world
    // is found and the tutorials are marked as seen, and last the building is opened.
    explicit BuildingScenario(const std::string& worldId) {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Step();
        game::MainScene::Register();
        const game::CatalogueScenesResult catalogue = game::RegisterCatalogueScenes(game::FindContentFolder());
        EXPECT_THAT(catalogue.problems, testing::IsEmpty());
        // Copies the entry, since the catalogue is local to the constructor. If the id isn't
        // found, `world` stays empty and the next check reports it.
        if (const game::World* found = game::FindWorld(catalogue.worlds, worldId)) world = *found;
        EXPECT_EQ(world.iD, worldId);
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        // Both tutorials seen: the tutorial world then plays as any other building.
        engine::Prefs::SetInt(game::TutorialPrefKey::SecondTutorial, 1);
        Visit();
    }

    /// Opens the world from the menu and waits for the level to start.
    void Visit() {
        game::LevelManager::Instance()->OpenScene(world, true);
        Step();  // the scenes are replaced in the next frame
        // Waits at most ten more frames. The assertion after it ends this method but not the test,
        // which would go on with a level that hasn't started.
        for (int i = 0; i < 10 && !Started(); ++i) Step();
        ASSERT_TRUE(Started());
    }
    // False while no tray exists, as between two scenes, and also while it exists but has not yet
    // started.
    bool Started() {
        const auto* tray = engine::SceneManager::FindAny<game::Inventory>();
        return tray && tray->hasStarted();
    }
    void Play(const std::string& text) {
        auto error = Touch().Append(text, "scenario", game::PlayCommands());
        ASSERT_FALSE(error) << *error;
        // The limit turns a script that doesn't finish into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 100000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
    }
    void PlayParts(const std::vector<int>& ids) {
        std::string script;
        // One command to a line: {104, 105} becomes "drag-part 104" and "drag-part 105", played in
        // that order.
        for (int id : ids) script += "drag-part " + std::to_string(id) + "\n";
        Play(script);
    }
    int CountEvents(const std::string& name) const {
        std::ifstream file(dataDir() / "analytics.jsonl");
        int count = 0;
        // Counts lines holding the event field. The closing quote is part of the match, so "level"
        // would not count "level_start". A file that doesn't exist gives 0.
        for (std::string line; std::getline(file, line);)
            if (line.find("\"event\":\"" + name + "\"") != std::string::npos) ++count;
        return count;
    }
    std::vector<int> Saved() const {
        // Reads the stored list, not the scene. A world without a save gives an empty list.
        auto loaded = game::SaveSystem::Load<std::vector<int32_t>>(world.iD);
        return loaded ? std::vector<int>(loaded->begin(), loaded->end()) : std::vector<int>{};
    }
    game::MoveObject* Thumbnail(int id) {
        // Hidden children are searched as well, so parts in tabs that aren't showing are found.
        // Parts already put are passed over, so a null result for one of the building's parts
        // means it has been placed.
        for (const auto& list : engine::SceneManager::FindAny<game::Inventory>()->parents)
            for (game::MoveObject* m : list->GetComponentsInChildren<game::MoveObject>(true))
                if (m->objectId && m->objectId->iD == id && !m->wasPut) return m;
        return nullptr;
    }
    /// Presses the part's thumbnail and drops it on a spot without turning the building.
    void DropOn(int id, int spotId) {
        const auto from = game::ThumbnailPoint(id);
        const auto to = game::SpotPoint(spotId);
        ASSERT_TRUE(from && to);
        // Moves 80 pixels up first and then to the spot. Press, moves and release take about 15
        // frames, or 0.25 s, which leaves some 0.65 s of the wait below for the part to land or
        // return.
        Touch().Press(0, *from).MoveTo(0, *from + engine::Vec2(0, 80), 3).MoveTo(0, *to, 10).Release(0);
        StepSeconds(0.9);
    }
    /// Every prerequisite of the part is placed.
    bool Open(int id) {
        for (const auto& identity : game::HouseGenerator::Instance()->ids) {
            if (identity->iD != id || !identity->need2Unlock) continue;
            for (const auto& before : *identity->need2Unlock)
                if (!before->unlock) return false;
        }
        return true;
    }
    // Compares the right-hand axes of the carried part and its spot, so a difference in position
    // has no effect. The part must still be in the tray, because the thumbnail is used without a
    // null check.
    bool FacingMatchesNow(int id) {
        const game::MoveObject* thumbnail = Thumbnail(id);
        for (const auto& identity : game::HouseGenerator::Instance()->ids)
            if (identity->iD == id) return glm::distance(thumbnail->target->right(), identity->node().right()) < 1e-4f;
        return false;
    }
    std::vector<int> Ids() const { return game::ReadPlayState().ids; }

    game::World world;
};

TEST(BuildingScenarioTest, EveryBuildingCompletesWhenPlayedPartByPart) {
    for (const char* id : {"cottage", "townhouse", "tutorial"}) {
        SCOPED_TRACE(id);
        // Built anew for each building, so events and saves don't carry over from the one before.
        BuildingScenario level(id);
        const std::vector<int> ids = level.Ids();
        // Counted before playing; each tab should report one completed step.
        const std::size_t tabs = engine::SceneManager::FindAny<game::Inventory>()->_toggles.size();
        level.PlayParts(ids);
        const game::PlayState state = game::ReadPlayState();
        EXPECT_TRUE(state.complete);
        // The same number on both sides: 30 parts give "30/30".
        EXPECT_EQ(state.counter, fmt::format("{0}/{0}", ids.size()));
        // This matcher also compares the order, so the save must list the parts in the order they
        // were placed.
        EXPECT_THAT(level.Saved(), ElementsAreArray(ids)) << "placed in this order, every one saved";
        EXPECT_EQ(engine::Prefs::GetInt(game::InventoryPrefKey::Completed(level.world.iD)), 1);
        EXPECT_GT(engine::Prefs::GetInt(game::InventoryPrefKey::BestTime(level.world.iD)), 0);
        const auto* orbit = engine::SceneManager::FindAny<game::CameraRotate>();
        ASSERT_NE(orbit, nullptr);
        EXPECT_TRUE(orbit->enabled()) << "the orbit camera takes over";
        EXPECT_EQ(level.CountEvents("level_start"), 1);
        EXPECT_EQ(level.CountEvents("step_complete"), static_cast<int>(tabs));
        EXPECT_EQ(level.CountEvents("level_complete"), 1);
    }
}

TEST(BuildingScenarioTest, WrongFacingOrAnotherSpotSendsThePartBack) {
    BuildingScenario level("cottage");
    const std::vector<int> ids = level.Ids();
    int misfacing = -1;
    // Picks the first part for which facing is the sole obstacle: its prerequisites are met, it
    // doesn't fit any direction, and it doesn't match its spot as the building now stands.
    for (int id : ids)
        if (misfacing == -1 && level.Open(id) && !level.FacingMatchesNow(id) &&
            !level.Thumbnail(id)->objectId->allDirection)
            misfacing = id;
    ASSERT_NE(misfacing, -1) << "some part must need a turn";
    // Takes the first id, or the second when the first is the part under test, so the two always
    // differ.
    const int other = misfacing == ids.front() ? ids[1] : ids.front();
    ASSERT_TRUE(game::ThumbnailPoint(misfacing)->x < 1080) << "in view without scrolling";

    level.DropOn(misfacing, misfacing);
    EXPECT_FALSE(level.Thumbnail(misfacing) == nullptr) << "wrong facing: back in the tray";
    level.DropOn(misfacing, other);
    EXPECT_FALSE(level.Thumbnail(misfacing) == nullptr) << "another part's spot: back in the tray";
    // Two refused drops must leave neither a save nor a change on the counter.
    EXPECT_TRUE(level.Saved().empty());
    EXPECT_EQ(game::ReadPlayState().counter, fmt::format("0/{}", ids.size()));

    level.PlayParts({misfacing});  // turns the building with swipes, then drops
    EXPECT_EQ(level.Thumbnail(misfacing), nullptr);
    EXPECT_THAT(level.Saved(), ElementsAreArray({misfacing}));
}

TEST(BuildingScenarioTest, PrerequisitesKeepASpotClosedAndFinishedTabsMoveOn) {
    BuildingScenario level("townhouse");
    // Played too early on purpose. The script itself still finishes, and the refusal shows in the
    // thumbnail that stays in the tray.
    level.PlayParts({105});
    EXPECT_NE(level.Thumbnail(105), nullptr) << "105 waits for 104";
    // 104 goes first, which opens the spot for 105 within the same script.
    level.PlayParts({104, 105});
    EXPECT_EQ(level.Thumbnail(105), nullptr);

    EXPECT_EQ(game::ReadPlayState().tab, 1);
    // With 104 and 105 already in, these six complete 101 to 108, and the tab moves from 1 to 2.
    level.PlayParts({101, 102, 103, 106, 107, 108});
    EXPECT_EQ(game::ReadPlayState().tab, 2) << "the finished garden tab hands over to the next";
    EXPECT_EQ(level.CountEvents("step_complete"), 1);
}

TEST(BuildingScenarioTest, LeavingReportsQuitAndALeaveFinishWithTheProgress) {
    BuildingScenario level("townhouse");
    level.PlayParts({101, 102, 103});
    engine::Node* back = engine::SceneManager::FindNode("Back");
    ASSERT_NE(back, nullptr);
    const engine::RectTransform& rect = engine::RectTransform::Of(*back);
    // A press and release on the same point make a tap. The button's centre is converted to screen
    // pixels first, since touches are given in those.
    level.Touch().Press(0, rect.LocalToScreen(rect.rect().center())).Release(0);
    level.Step(3);
    EXPECT_EQ(level.CountEvents("quit_level"), 1);
    EXPECT_TRUE(level.log().Contains("quit_level: " + level.world.levelString));
    EXPECT_TRUE(level.log().Contains("**********result : leave \n"));
    // The progress is a percentage: 3 / 30 = 10%.
    EXPECT_TRUE(level.log().Contains("**********progress : 10 \n")) << "3 of 30";
    EXPECT_EQ(level.CountEvents("level_complete"), 0);
}

TEST(BuildingScenarioTest, SecondVisitRestoresPlacedPartsAndDrawsTheSameFacings) {
    BuildingScenario level("townhouse");
    std::map<int, engine::Vec3> facings;
    // Recorded before anything is placed, because Thumbnail returns null for a placed part and
    // this line would then fail.
    for (int id : level.Ids()) facings[id] = level.Thumbnail(id)->target->right();
    level.PlayParts({101, 102, 103, 104});

    // Opens the building again in the same world, so the saved parts and preferences of the first
    // visit are still there.
    level.Visit();
    const game::PlayState state = game::ReadPlayState();
    EXPECT_THAT(state.placed, ElementsAreArray({101, 102, 103, 104}));
    EXPECT_EQ(state.counter, "4/30") << "the restored parts are on the counter";
    for (int id : state.ids) {
        SCOPED_TRACE(id);
        const game::MoveObject* thumbnail = level.Thumbnail(id);
        const bool placed = id >= 101 && id <= 104;
        // Works both ways: the four placed parts must be gone from the tray, and the other 26 must
        // still be in it.
        EXPECT_EQ(thumbnail == nullptr, placed);
        if (thumbnail != nullptr) {
            EXPECT_LT(glm::distance(thumbnail->target->right(), facings[id]), 1e-4f);
        }
    }
    for (const auto& identity : game::HouseGenerator::Instance()->ids)
        if (identity->iD >= 101 && identity->iD <= 104) {
            // Restored parts must count as unlocked too, or the parts that wait for them would
            // stay closed.
            EXPECT_TRUE(identity->unlock) << identity->iD;
        }
}

TEST(BuildingScenarioTest, AVisitThatCannotRestoreTheTownhouseAddsToItsSavedParts) {
    BuildingScenario first("townhouse");
    first.PlayParts({101, 102});
    EXPECT_THAT(first.Saved(), ElementsAreArray({101, 102}));

    // The first tutorial's key reads as missing (as with an unreadable preference store).
    engine::Prefs::DeleteKey(game::TutorialPrefKey::FirstTutorial);
    first.Visit();
    // The save still holds 101 and 102, yet the tray offers 101 again, so this visit starts out of
    // step with what is stored.
    EXPECT_NE(first.Thumbnail(101), nullptr) << "nothing restored";
    first.PlayParts({103});
    // Placing 103 must extend the stored list. Writing just this visit's parts would leave {103}
    // and lose the other two.
    EXPECT_THAT(first.Saved(), ElementsAreArray({101, 102, 103}));
    EXPECT_THAT(game::ReadPlayState().placed, ElementsAreArray({101, 102, 103}));
}

}  // namespace
