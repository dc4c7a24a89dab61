// A world that is not on the device, the way a player meets it: the tap on its card brings up the
// download panel, whose bar follows the bytes; the world opens when it has come, the panel's
// cancel keeps the player in the menu, a bad answer leaves nothing behind, and a world that has
// come opens later without the network.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "game/economy/EconomyKeys.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/MenuNotice.h"
#include "game/levels/WorldDownload.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/DownloadPlay.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/MenuScene.h"
#include "tests/game/support/GameWorld.h"
#include "tests/support/LocalServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::LocalServices;

// Has to name a world of the shipped catalogue that is not built into the game, or its card would
// start no download.
constexpr std::string_view WorldId = "beach_hut";
// Compared word for word with the last notice; a failed download and a missing connection both
// show it.
constexpr std::string_view CheckConnection = "Please check your internet connection.";

/// The shipped menu with a player past the tutorial, its online services at `services`.
class DownloadMenu : public testing_support::GameWorld {
public:
    // An empty services address stands for a device without a connection. Passing the same data
    // folder to two menus in turn lets the second find what the first stored.
    explicit DownloadMenu(const std::string& services, const std::filesystem::path& data = {})
        : GameWorld({.net = {.servicesUrl = services}, .dataDir = data}) {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Step();
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(game::FindContentFolder());
        EXPECT_THAT(catalogue.problems, testing::IsEmpty());
        // Stored before the menu scene loads, so the menu comes up for a player past the tutorial.
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        engine::SceneManager::LoadScene(std::string(game::MenuScene::Name));
        Settle();
    }
    /// Frames, giving the network its time, until the condition holds.
    template <class Condition>
    void FramesUntil(Condition condition) {
        // The limit is measured in real time, because the bytes arrive in real time and not in
        // game frames. After 20 seconds the loop gives up without failing, so the caller has to
        // check what it waited for.
        const auto start = std::chrono::steady_clock::now();
        while (!condition() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            (void)engine().http().WaitForNews(0.05);
            // One frame per round, with the condition asked before it, so a condition that records
            // values takes one sample a frame.
            Step();
        }
    }
    // The first frame lets a launch that was just requested begin before LaunchSettled is asked.
    // The 300-frame limit ends the wait without an error.
    void Settle() {
        Step();
        for (int i = 0; i < 300 && !game::LaunchSettled(); ++i) Step();
        Step(5);
    }
    /// Plays script lines (the menu's, the level's and the downloads' commands).
    void Play(const std::string& text) {
        // The three sets are joined so that one script can open a world, tap a button and wait for
        // a download.
        engine::ScriptCommands commands = game::MenuCommands();
        commands.merge(game::PlayCommands());
        commands.merge(game::DownloadCommands());
        auto error = Touch().Append(text, "scenario", commands);
        ASSERT_FALSE(error) << *error;
        // The limit turns a script that never finishes into a failure at the assertion below
        // instead of a hang.
        for (int i = 0; i < 100000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
    }
    /// Taps the world's card; the connection check answers in the frames after.
    void TapCard() {
        Play("open-world " + std::string(WorldId) + "\n");
        // Either outcome ends the wait: a download has begun or a notice explains why not. Tests
        // that expect a download therefore check Download() for null first.
        FramesUntil([] { return Download() != nullptr || !Notice().empty(); });
    }
    static const game::WorldDownload* Download() { return game::LevelManager::Instance()->lastDownload(); }
    static const game::DownloadPanel* Panel() { return game::LevelManager::Instance()->display.Get(); }
    static bool PanelShown() { return Panel() != nullptr && Panel()->IsShown(); }
    // Reads through Panel() without a check, so call it only while PanelShown() is true.
    static float Fill() { return Panel()->filter->fillAmount(); }
    static std::string Scene() {
        // Index 0 is the menu or the level itself, whose scene carries the world's identifier.
        return engine::SceneManager::sceneCount() > 0 ? engine::SceneManager::GetSceneAt(0).name : std::string();
    }
    static std::string Notice() {
        const auto* notice = engine::SceneManager::FindAny<game::MenuNotice>();
        // Empty both when there is no notice object and when nothing has been announced.
        return notice ? notice->lastText() : std::string();
    }
    // Parsed anew on each call; a state line that is not valid JSON throws and so fails the test.
    static nlohmann::json State() { return nlohmann::json::parse(game::StateLine()); }
    bool Marked() const { return game::LevelManager::IsDownLoaded(std::string(WorldId)); }
    // The model and its picture must both be there; one alone does not count as kept.
    bool FilesKept() const {
        return std::filesystem::exists(game::WorldFiles::Model(dataDir(), WorldId)) &&
               std::filesystem::exists(game::WorldFiles::Picture(dataDir(), WorldId));
    }
    bool WorldsFolderEmpty() const {
        std::error_code missing;
        const auto worlds = dataDir() / game::WorldFiles::Folder;
        // A folder that was never created counts as empty, since a failed download need not have
        // made it.
        return !std::filesystem::exists(worlds) || std::filesystem::is_empty(worlds, missing);
    }
};

// One set of local services is shared by the whole suite, while each test builds its own menu
// against it and picks the behaviour through the address it passes.
class DownloadScenarioTest : public testing::Test {
protected:
    static void SetUpTestSuite() { services = std::make_unique<LocalServices>(); }
    static void TearDownTestSuite() { services.reset(); }
    // A fatal failure in SetUp keeps the test body from running, so trouble in starting the
    // services is reported as such and not as a failed download.
    void SetUp() override { ASSERT_EQ(services->problem(), ""); }
    static inline std::unique_ptr<LocalServices> services;
};

TEST_F(DownloadScenarioTest, TheBarFollowsTheBytesAndTheWorldOpensWhenItHasCome) {
    // The slow service spreads the bytes over many frames, which lets the bar be caught between
    // empty and full.
    DownloadMenu menu(services->FaultUrl("slow"));
    ASSERT_EQ(DownloadMenu::Scene(), "Menu");
    menu.TapCard();
    ASSERT_NE(DownloadMenu::Download(), nullptr) << DownloadMenu::Notice();
    EXPECT_TRUE(DownloadMenu::PanelShown());
    EXPECT_THAT(game::OpenPanels(), testing::Contains("DownloadPanel"));
    std::vector<float> fills;
    menu.FramesUntil([&fills] {
        if (!DownloadMenu::PanelShown()) return true;
        // Only changes are recorded: samples 0, 0, 0.4, 0.4, 1 become 0, 0.4, 1, which is the
        // three values asked for below. A bar that ran backwards would be recorded too and break
        // the sorted check.
        if (fills.empty() || fills.back() != DownloadMenu::Fill()) fills.push_back(DownloadMenu::Fill());
        return false;
    });
    ASSERT_GE(fills.size(), 3u) << "the bar moved as the pieces came";
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), fills.front());
    EXPECT_LE(fills.back(), 1.0f);
    menu.Settle();
    EXPECT_EQ(DownloadMenu::Scene(), std::string(WorldId)) << "the level opened from the downloaded model";
    EXPECT_TRUE(menu.Marked());
    EXPECT_TRUE(menu.FilesKept());
    // Written when the level opens, not when the files arrive; the cancelled download below ends
    // without it.
    EXPECT_TRUE(engine::Prefs::HasKey(game::LevelManagerPrefKey::FirstTime(WorldId)));
    const nlohmann::json download = DownloadMenu::State()["download"];
    EXPECT_EQ(download["world"], WorldId);
    EXPECT_EQ(download["state"], "done");
    EXPECT_EQ(download["bytes"], download["total"]);
    EXPECT_FALSE(DownloadMenu::State()["ids"].empty()) << "the downloaded building's parts are in the tray";
}

// Cancel withdraws the wish to open the level, not the transfer: the state says cancelled at once
// and still ends as done, with the files kept and the world marked.
TEST_F(DownloadScenarioTest, CancelKeepsThePlayerInTheMenuWhileTheWorldStillComes) {
    DownloadMenu menu(services->FaultUrl("slow"));
    menu.TapCard();
    ASSERT_TRUE(DownloadMenu::PanelShown());
    menu.Play("tap CancelDownload\n");
    EXPECT_FALSE(DownloadMenu::PanelShown());
    EXPECT_EQ(DownloadMenu::State()["download"]["cancelled"], true);
    // The script command outlasts the transfer, so the checks below see its final state and not a
    // moment in between.
    menu.Play("wait-download\n");
    menu.Settle();
    EXPECT_EQ(DownloadMenu::Scene(), "Menu") << "a cancelled download does not open the level";
    EXPECT_EQ(DownloadMenu::State()["download"]["state"], "done");
    EXPECT_TRUE(menu.Marked()) << "but the world is on the device";
    EXPECT_TRUE(menu.FilesKept());
    EXPECT_FALSE(engine::Prefs::HasKey(game::LevelManagerPrefKey::FirstTime(WorldId)));
}

TEST_F(DownloadScenarioTest, ABadAnswerShowsTheNoticeAndLeavesNothing) {
    for (const char* kind : {"status-404", "status-500", "cut", "not-json", "oversize"}) {
        SCOPED_TRACE(kind);
        // A fresh menu for each kind, so neither a notice nor a file from the kind before can
        // decide the checks.
        DownloadMenu menu(services->FaultUrl(kind));
        menu.TapCard();
        // The connection check passes even for these services, so the failure comes from the
        // download itself, unlike in the offline test.
        ASSERT_NE(DownloadMenu::Download(), nullptr) << DownloadMenu::Notice();
        menu.Play("wait-download\n");
        menu.Settle();
        EXPECT_EQ(DownloadMenu::Notice(), CheckConnection);
        EXPECT_FALSE(DownloadMenu::PanelShown());
        EXPECT_EQ(DownloadMenu::Scene(), "Menu");
        EXPECT_EQ(DownloadMenu::State()["download"]["state"], "failed");
        EXPECT_FALSE(menu.Marked());
        // Stricter than asking for the two finished files: a partly written one would fail it as
        // well.
        EXPECT_TRUE(menu.WorldsFolderEmpty());
        EXPECT_FALSE(engine::Prefs::HasKey(game::LevelManagerPrefKey::FirstTime(WorldId)));
    }
}

TEST_F(DownloadScenarioTest, OfflineTheTapOnlyAsksForTheConnection) {
    DownloadMenu menu("");
    menu.TapCard();
    EXPECT_EQ(DownloadMenu::Notice(), CheckConnection);
    EXPECT_EQ(DownloadMenu::Download(), nullptr) << "no download starts without a connection";
    // The state line has no download entry at all until one has started.
    EXPECT_FALSE(DownloadMenu::State().contains("download"));
    EXPECT_FALSE(menu.Marked());
}

TEST_F(DownloadScenarioTest, ADownloadedWorldOpensLaterWithoutTheNetwork) {
    // Created outside both blocks, because the files and stored marks have to outlive the first
    // menu.
    const std::filesystem::path data = testing_support::MakeTempFolder("velmora-download");
    {
        // The block ends this game before the next one starts; the helpers read shared instances,
        // so only one may be alive at a time.
        DownloadMenu online(services->url(), data);
        online.TapCard();
        online.Play("wait-download\n");
        online.Settle();
        ASSERT_EQ(DownloadMenu::Scene(), std::string(WorldId));
    }
    {
        DownloadMenu offline("", data);
        // Not TapCard, which waits for a download or a notice: neither comes here, and it would
        // sit out its 20 seconds.
        offline.Play("open-world " + std::string(WorldId) + "\n");
        offline.Settle();
        EXPECT_EQ(DownloadMenu::Scene(), std::string(WorldId));
        EXPECT_EQ(DownloadMenu::Download(), nullptr) << "nothing was fetched again";
        EXPECT_EQ(DownloadMenu::Notice(), "");
    }
    // Removed only after both menus are gone and no longer use the folder.
    std::filesystem::remove_all(data);
}

}  // namespace
