// A player's launch, headless: the consent window, the first launch into the tutorial level, later
// launches into "Menu", and the app-open advertisement's few seconds at start.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSystem.h"
#include "engine/storage/Prefs.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScene.h"
#include "game/levels/WorldTreeList.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/StartupScene.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAdPresenter.h"
#include "game/services/OutsideServices.h"
#include "game/services/ServiceKeys.h"
#include "tests/game/support/GameWorld.h"
#include "tests/game/support/HouseAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

class Launch : public testing_support::GameWorld {
public:
    ~Launch() { engine::SceneManager::system().sceneLoaded.Remove(this); }
    Launch() {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Step();
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(game::FindContentFolder());
        EXPECT_THAT(catalogue.problems, testing::IsEmpty());
    }
    /// Starts the game and runs until it waits for the player.
    void Start() {
        engine::SceneManager::LoadScene(std::string(game::StartupScene::Name));
        for (int i = 0; i < 200 && !game::LaunchSettled(); ++i) Step();
        ASSERT_TRUE(game::LaunchSettled());
    }
    void Play(const std::string& text) {
        auto error = Touch().Append(text, "scenario", game::MenuCommands());
        ASSERT_FALSE(error) << *error;
        for (int i = 0; i < 100000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
        Step(5);
    }
    static std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i).name);
        return names;
    }
    static bool LevelStarted() {
        const auto* tray = engine::SceneManager::FindAny<game::Inventory>();
        return tray && tray->hasStarted();
    }
    /// Records every scene loaded from now on.
    void WatchLoads() {
        engine::SceneManager::system().sceneLoaded.Add(
            this, [this](engine::Scene& scene, engine::LoadMode) { seen.push_back(scene.name); });
    }
    std::vector<std::string> seen;
};

TEST(LaunchScenarioTest, AFirstLaunchAsksForConsentThenOpensTheTutorialLevel) {
    Launch launch;
    // No advertisement fills here: the app-open one has its own test below.
    testing_support::InstallAdNetwork(engine::AdFill::NoFill);
    launch.WatchLoads();
    launch.Start();
    const engine::Node* window = engine::SceneManager::FindNode(game::StartupScene::ConsentWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->activeInHierarchy());
    launch.Step(60);
    EXPECT_THAT(launch.Loaded(), ElementsAre("Loading")) << "nothing opens before the player accepts";
    EXPECT_THAT(game::TrackingPrompt::answers, testing::IsEmpty());

    launch.Play("accept-terms\nframes 20\n");
    EXPECT_THAT(game::TrackingPrompt::answers, ElementsAre(game::TrackingPrompt::Authorized));
    EXPECT_EQ(engine::Prefs::GetInt(game::LoadingScenePrefKey::PolicyTermsNew), 1);
    ASSERT_TRUE(Launch::LevelStarted());
    EXPECT_THAT(launch.Loaded(), ElementsAre("Tutorial", "Main Scene"));
    EXPECT_THAT(launch.seen, testing::Not(testing::Contains("Menu"))) << "straight into the tutorial";
    EXPECT_EQ(game::LevelManager::Instance()->world.iD, "tutorial");
    EXPECT_FALSE(engine::Prefs::HasKey(game::LevelManagerPrefKey::FirstTime("tutorial")));
}

// A refused request is stored as an acceptance all the same; the window does not come back.
TEST(LaunchScenarioTest, ARefusedTrackingRequestStillStoresTheAcceptance) {
    Launch launch;
    game::TrackingPrompt::answerStatus = 2;
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    launch.Start();
    launch.Play("accept-terms\nframes 20\n");
    EXPECT_THAT(game::TrackingPrompt::answers, ElementsAre(2));
    EXPECT_EQ(engine::Prefs::GetInt(game::LoadingScenePrefKey::PolicyTermsNew), 1);
    EXPECT_THAT(launch.Loaded(), ElementsAre("Menu", "Cottage")) << "the menu with its background building";
}

TEST(LaunchScenarioTest, OnlyAFinishedFirstTutorialLaunchesIntoTheMenu) {
    struct Row {
        int tutorial;  // stored "Tutorial"; -1 for none
        std::vector<std::string> scenes;
    };
    const Row rows[] = {
        {-1, {"Tutorial", "Main Scene"}},
        {2, {"Tutorial", "Main Scene"}},
        {1, {"Menu", "Cottage"}},  // the menu and the building behind it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tutorial);
        Launch launch;
        engine::Prefs::SetInt(game::LoadingScenePrefKey::PolicyTermsNew, 1);
        if (row.tutorial >= 0) engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, row.tutorial);
        launch.Start();
        launch.Step(10);
        EXPECT_EQ(Launch::Loaded(), row.scenes);
        EXPECT_THAT(game::TrackingPrompt::answers, testing::IsEmpty()) << "consent given before: no prompt";
    }
}

// The browser tests read the state line every few frames, also between two scenes, where a reader
// that created the managers it looks for left an unwired building behind that broke the next scene.
TEST(LaunchScenarioTest, ReadingTheStateLineBetweenScenesCreatesNothing) {
    Launch launch;  // only the empty boot scene is loaded
    const std::string line = game::StateLine();
    EXPECT_NE(line.find("\"scene\":\"Boot\""), std::string::npos) << line;
    EXPECT_TRUE(game::NextWorldMove("cottage").kind == game::WorldMove::Kind::None) << "no menu, no move";
    EXPECT_EQ(engine::SceneManager::FindAny<game::HouseGenerator>(), nullptr);
    EXPECT_EQ(engine::SceneManager::FindAny<game::Inventory>(), nullptr);
    EXPECT_EQ(engine::SceneManager::FindAny<game::HouseController>(), nullptr);
    EXPECT_EQ(engine::SceneManager::FindAny<game::LevelManager>(), nullptr);
    EXPECT_FALSE(launch.log().Contains("Create singleton object")) << "the reader made a manager";
}

TEST(LaunchScenarioTest, TheTrackingAnswerReachesTheCallerOnlyForKnownStatuses) {
    testing_support::GameWorld world;
    struct Row {
        int status;
        std::vector<bool> heard;
    };
    const Row rows[] = {{0, {false}}, {1, {false}}, {2, {false}}, {3, {true}}, {4, {}}, {-1, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        game::TrackingPrompt::answerStatus = row.status;
        std::vector<bool> heard;
        game::LoadingScene::RequestTracking([&heard](bool authorized) { heard.push_back(authorized); });
        EXPECT_EQ(heard, row.heard);
    }
}

/// App-open impressions paid so far: each writes one revenue record under the app-open unit.
int AppOpenImpressions(const Launch& launch, const game::AdManager& ads) {
    std::ifstream in(launch.dataDir() / game::OutsideServices::AttributionFile);
    const std::string unit = "\"ad_unit\":\"" + ads.AppOpenAdUnitId + "\"";
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(unit) != std::string::npos ? 1 : 0;
    return count;
}

// The app-open advertisement gets three frames and then four seconds of frame time. It is ready
// once the network fills: at once, only after some seconds, or never.
TEST(LaunchScenarioTest, AnAppOpenAdvertisementIsShownOnlyWhenReadyInTimeAndAdsAreNotRemoved) {
    struct Row {
        bool removed;
        double fillsAfter;  // seconds after the start until the network fills; 0: from the start, negative: never
        int shown;
    };
    const Row rows[] = {{false, 0.0, 1}, {false, 2.0, 1}, {false, 4.5, 0}, {true, 0.0, 0}, {false, -1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.removed << " " << row.fillsAfter);
        Launch launch;
        engine::Prefs::SetInt(game::LoadingScenePrefKey::PolicyTermsNew, 1);
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        if (row.removed) {
            // Bought on an earlier run: a first run's bookkeeping would clear it.
            engine::Prefs::SetInt(game::AdManagerPrefKey::FirstOpen, 1);
            engine::Prefs::SetInt(game::AdManagerPrefKey::RemoveAds, 1);
        }
        engine::SimulatedAdNetwork& network =
            testing_support::InstallAdNetwork(row.fillsAfter == 0.0 ? engine::AdFill::Fill : engine::AdFill::NoFill);
        const game::AdManager& ads = *game::AdManager::Instance();
        launch.Start();
        if (row.fillsAfter > 0) {
            launch.StepSeconds(row.fillsAfter);
            EXPECT_FALSE(ads.IsAppOpenAdReady()) << "nothing loads while the network does not fill";
            network.SetFill(engine::AdFill::Fill);
        }
        launch.StepSeconds(6.0);
        EXPECT_EQ(AppOpenImpressions(launch, ads), row.shown);
        const game::HouseAdPanel* panel = game::HouseAdPresenter::Current();
        EXPECT_EQ(panel != nullptr, row.shown == 1);
        if (panel != nullptr) {
            EXPECT_EQ(panel->format, engine::AdFormat::AppOpen);
        }
        EXPECT_EQ(engine::SceneManager::FindNode("LoadingAppOpen"), nullptr) << "it removes itself";
    }
}

}  // namespace
