/*
 * Plays the advertisement flows from request to close against a simulated network and a simulated
 * store. The fixture installs both services, loads a small level and lets the first loads answer,
 * so a test starts with its advertisements already loaded or refused. Tests then advance time in
 * frames, tap the real buttons of the panels and check callbacks, pause state, stored preferences
 * and log lines. Rewarded videos, interstitials, app-open advertisements and the banner share one
 * AdManager, so the tests also check how one flow holds back another.
 */
#include "game/services/AdManager.h"

#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/SharedState.h"
#include "game/localization/Translation.h"
#include "game/rewards/AniNoti.h"
#include "game/services/HouseAdPresenter.h"
#include "game/services/OutsideServices.h"
#include "game/services/PurchaseManager.h"
#include "game/services/RewardedVideo.h"
#include "game/services/StoreSheet.h"
#include "game/services/UiContent.h"
#include "tests/game/services/ServiceTesting.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::AdManager;
using game::HouseAdPanel;
using game::HouseAdPresenter;
using testing_support::FindDeep;
using testing_support::Tap;

// A missing file gives an empty list, because reading from a stream that did not open fails at
// once.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Counts lines equal to the whole text, so a longer line that merely contains it is not counted.
int Count(const engine::CapturingLog& log, std::string_view text) {
    int count = 0;
    for (const engine::LogLine& line : log.lines()) count += line.text == text ? 1 : 0;
    return count;
}

/// A level with the interface the ad flows use: a notice with its toast and loading overlay, and a
/// content area above the banner. The ad network is the local one, in the given fill.
class AdManagerTest : public testing::Test {
protected:
    // The order matters: network and store are in place before the level loads and before
    // AdManager is first asked for, so its first loads already go to the simulated network. A
    // subclass picks the fill through the parameter because those loads happen in here.
    explicit AdManagerTest(engine::AdFill fill = engine::AdFill::Fill) {
        engine::Screen::SetSize(1080, 1920);
        // The SDK takes ownership below. The fixture keeps the plain pointer to change the fill
        // later and to ask about the banner.
        network = new engine::SimulatedAdNetwork({.fill = fill, .adSeconds = 5});
        engine::Engine::Current().sdk().ads.reset(network);
        engine::Engine::Current().sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
            game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));
        engine::SceneManager::Register("Level", [this](engine::Scene& scene) { BuildLevel(scene); });
        engine::SceneManager::LoadScene("Level");
        world.Step();
        AdManager::Instance();
        world.Step(3);  // the network starts and the first loads answer
    }

    // Runs as the scene's builder and leaves handles to the content, the notice and its text in
    // the fixture for the tests to read.
    void BuildLevel(engine::Scene& scene) {
        engine::Node& canvas = scene.CreateNode("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::Node& area = canvas.CreateChild("Content");
        engine::RectTransform::Of(area);
        content = &area.AddComponent<game::UiContent>();
        engine::Node& holder = canvas.CreateChild("AniNoti");
        // The holder stays inactive while the notice is put together and is switched on only once
        // its target, image, text and loading panel are set.
        holder.SetActive(false);
        engine::Node& toast = holder.CreateChild("Toast");
        engine::RectTransform::Of(toast);
        auto& back = toast.AddComponent<engine::Image>();
        toastText = &toast.CreateChild("Text").AddComponent<engine::Text>();
        engine::Node& loading = holder.CreateChild("Loading");
        loading.SetActive(false);
        auto& created = holder.AddComponent<game::AniNoti>();
        created.target = &toast;
        created.image = &back;
        created.text = toastText;
        created.loadingPanel = &loading;
        holder.SetActive(true);
        notice = &created;
    }

    AdManager& Ads() { return *AdManager::Instance(); }
    // Records the two callbacks separately, so a test can tell a single payment from one that is
    // followed by a second outcome.
    void Watch() {
        game::RewardedVideo::Watch(
            "hint", [this] { ++rewards; }, [this](bool earned) { results.push_back(earned); });
    }
    /// Waits out the loading overlay; the house advertisement is then up.
    HouseAdPanel& VideoUp() {
        // The extra 0.05 s carries the clock just past the end of the overlay.
        world.StepSeconds(game::RewardedVideo::LoadingSeconds + 0.05);
        HouseAdPanel* panel = HouseAdPresenter::Current();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Closes through the panel's own button, so the whole close path runs. It returns void because
    // ASSERT_NE needs that.
    void PressClose() {
        HouseAdPanel* panel = HouseAdPresenter::Current();
        ASSERT_NE(panel, nullptr);
        Tap(world, *FindDeep(panel->node(), HouseAdPanel::CloseName));
    }
    // The lower anchor is a share of the parent's height: 0 means the content reaches down to the
    // bottom edge.
    float ContentBottom() const { return engine::RectTransform::Of(content->node()).anchorMin().y; }

    // Declared first, so it is built before the handles below and destroyed after them.
    testing_support::GameWorld world;
    engine::SimulatedAdNetwork* network = nullptr;
    engine::Handle<game::UiContent> content;
    engine::Handle<game::AniNoti> notice;
    engine::Handle<engine::Text> toastText;
    int rewards = 0;
    // One entry for each outcome reported; empty means that the outcome callback did not run at
    // all.
    std::vector<bool> results;
};

TEST_F(AdManagerTest, ARewardedVideoWatchedToItsEndPaysOnceAndTheGamePausesBehindIt) {
    ASSERT_TRUE(Ads().IsRewardedVideoReady());
    Watch();
    EXPECT_TRUE(notice->IsLoadingShown()) << "the loading overlay comes first";
    HouseAdPanel& panel = VideoUp();
    EXPECT_EQ(panel.node().name, "Ad");
    EXPECT_TRUE(Ads().IsShowingAd);
    EXPECT_TRUE(engine::Engine::Current().isPaused()) << "the advertisement covers the game";
    EXPECT_TRUE(Ads().isPauseByAd);
    const std::string building = FindDeep(panel.node(), "Building")->GetComponent<engine::Text>()->text;
    EXPECT_NE(building, "") << "it shows one of our buildings";
    // The countdown starts from the five seconds given to the simulated network.
    EXPECT_NE(FindDeep(panel.node(), HouseAdPanel::CountdownName)->GetComponent<engine::Text>()->text.find("5"),
              std::string::npos);

    // Just past the five seconds, so the reward is earned while the panel is still open.
    world.StepSeconds(5.1);
    EXPECT_EQ(FindDeep(panel.node(), HouseAdPanel::CountdownName)->GetComponent<engine::Text>()->text, "Reward earned");
    EXPECT_EQ(rewards, 0) << "paid only when it closes";
    PressClose();
    world.Step(2);  // the game resumes
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(results, std::vector<bool>{true}) << "true once, and no false on the close";
    EXPECT_FALSE(notice->IsLoadingShown());
    EXPECT_FALSE(Ads().IsShowingAd);
    EXPECT_FALSE(engine::Engine::Current().isPaused());
    EXPECT_FALSE(Ads().isPauseByAd);
    EXPECT_EQ(HouseAdPresenter::Current(), nullptr) << "coming back from the video shows no app-open advertisement";
    EXPECT_TRUE(Ads().IsRewardedVideoReady()) << "the next video is loaded";
    EXPECT_TRUE(world.log().Contains("**********result : watched \n"));

    // The revenue record is read from the file on disk. Matching network and ad unit together
    // keeps records of other units, such as the banner's, out of the count.
    const std::vector<std::string> revenue = Lines(world.dataDir() / "attribution.jsonl");
    int rewarded = 0;
    for (const std::string& line : revenue)
        if (line.find(R"("revenue":0.02,"currency":"USD","network":"House","ad_unit":"9104d2b14fb62b51")") !=
            std::string::npos)
            ++rewarded;
    EXPECT_EQ(rewarded, 1) << "one impression, one revenue record";
}

TEST_F(AdManagerTest, ClosingAVideoBeforeItsEndPaysNothing) {
    Watch();
    VideoUp();
    // Two of the five seconds have passed, so the close comes before the reward is earned.
    world.StepSeconds(2);
    PressClose();
    world.Step(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(notice->IsLoadingShown());
    EXPECT_FALSE(Ads().IsShowingAd);
    EXPECT_TRUE(world.log().Contains("**********result : canceled \n"));
    // The reward line must be missing from the log as well, not just the payment.
    EXPECT_EQ(Count(world.log(), "Rewarded ad received reward"), 0);
}

// The fill has to be chosen at construction, because the first loads are answered before a test
// body starts.
class AdManagerNoFillTest : public AdManagerTest {
protected:
    AdManagerNoFillTest() : AdManagerTest(engine::AdFill::NoFill) {}
};

TEST_F(AdManagerNoFillTest, WithoutFillTheNoticeShowsAndLoadsAreTriedEveryThreeSeconds) {
    EXPECT_FALSE(Ads().IsRewardedVideoReady());
    Watch();
    EXPECT_TRUE(notice->IsToastShown());
    EXPECT_EQ(toastText->text, game::Translation::Get("ad_not_ready_yet", game::RewardedVideo::NotReadyText));
    EXPECT_FALSE(notice->IsLoadingShown());
    EXPECT_EQ(HouseAdPresenter::Current(), nullptr);
    EXPECT_TRUE(world.log().Contains("**********result : not_available \n"));
    EXPECT_TRUE(world.log().Contains("Rewarded ad failed to load with error code: NoFill"));
    EXPECT_TRUE(world.log().Contains("Banner ad load failed"));

    // Loads made since the fixture started are already in the log, so the test compares against
    // this baseline. The two steps below add up to 2.9 + 0.2 = 3.1 s, enough for exactly one
    // retry.
    const int loads = Count(world.log(), "Loading rewarded ad");
    world.StepSeconds(2.9);
    EXPECT_EQ(Count(world.log(), "Loading rewarded ad"), loads) << "not before 3 s";
    world.StepSeconds(0.2);
    EXPECT_EQ(Count(world.log(), "Loading rewarded ad"), loads + 1);

    network->SetFill(engine::AdFill::Fill);  // the network fills again
    // Changing the fill loads nothing by itself; the next retry, at most three seconds away, picks
    // it up.
    world.StepSeconds(3.1);
    EXPECT_TRUE(Ads().IsRewardedVideoReady());
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(results.empty()) << "a flow that found no video ends there";
}

TEST_F(AdManagerTest, InterstitialsWaitForTheCooldownAndTheFrequencyCounter) {
    // Starts as true, so that the false below proves the call wrote it. canShow tells whether the
    // cooldown has passed, while the return value also needs a loaded interstitial.
    bool canShow = true;
    EXPECT_FALSE(Ads().IsInterstitialReady(canShow));
    EXPECT_FALSE(canShow) << "none in the first 30 s";
    int closed = 0;
    // A request declined by the cooldown runs no callback, unlike the requests skipped by the
    // counter further down, which do report a close.
    Ads().ShowInterstitialAd(game::InterstitialType::LevelFinish, {}, {}, [&closed] { ++closed; });
    EXPECT_EQ(closed, 0) << "declined: nothing runs";
    world.StepSeconds(AdManager::FirstCooldownSeconds + 0.1);
    EXPECT_TRUE(world.log().Contains("******Ready TO Show: True"));
    ASSERT_TRUE(Ads().IsInterstitialReady(canShow));

    // With a frequency of 3, requests one and two are skipped and the third shows an
    // advertisement.
    engine::Prefs::SetInt("LevelFinish_Int", 3);
    for (int request = 1; request <= 2; ++request) {
        Ads().ShowInterstitialAd(game::InterstitialType::LevelFinish, {}, {}, [&closed] { ++closed; });
        EXPECT_EQ(closed, request) << "skipped requests close at once";
        EXPECT_EQ(HouseAdPresenter::Current(), nullptr);
    }
    int opened = 0;
    Ads().ShowInterstitialAd(
        game::InterstitialType::LevelFinish, [&opened] { ++opened; }, {}, [&closed] { ++closed; });
    ASSERT_NE(HouseAdPresenter::Current(), nullptr) << "the third request shows one";
    EXPECT_EQ(opened, 1);
    // Still 2 from the skipped requests: a shown interstitial reports its close only when the
    // player closes it.
    EXPECT_EQ(closed, 2);
    // Read while the advertisement is still up, so the counter has started over on showing, not on
    // closing.
    EXPECT_EQ(engine::Prefs::GetInt("LevelFinish_current"), 1);
    PressClose();
    EXPECT_EQ(closed, 3);
    EXPECT_FALSE(Ads().IsInterstitialReady(canShow)) << "the cooldown starts again";
    world.StepSeconds(30.1);  // "ads_time" reads its default of 30 s
    EXPECT_TRUE(Ads().IsInterstitialReady(canShow));
}

TEST_F(AdManagerTest, ReturningToTheGameShowsAnAppOpenAdvertisementUnlessAnAdOrTheStoreWasUp) {
    engine::Engine& engine = engine::Engine::Current();
    // The player leaves the game and comes back.
    engine.SetPaused(true);
    // The pause followed by this resume is what counts as a return to the game.
    engine.SetPaused(false);
    world.Step();
    HouseAdPanel* open = HouseAdPresenter::Current();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->format, engine::AdFormat::AppOpen);
    PressClose();
    // Closing the advertisement resumes the game too, and these frames would reveal a second
    // app-open advertisement caused by that.
    world.Step(3);
    EXPECT_EQ(HouseAdPresenter::Current(), nullptr) << "closing it is no new return to the game";

    // Leaving while the store's sheet is up.
    game::PurchaseManager::Instance().Purchase(
        "velmora.coins.small", [](const engine::StoreProduct&) {}, [](const engine::StoreProduct*, auto) {});
    world.Step(2);
    ASSERT_NE(game::StoreSheet::Current(), nullptr);
    // The same flag covers the store's sheet, which is what keeps the app-open advertisement away
    // in the next lines.
    EXPECT_TRUE(Ads().IsShowingAd);
    engine.SetPaused(true);
    engine.SetPaused(false);
    world.Step();
    EXPECT_EQ(HouseAdPresenter::Current(), nullptr);
    Tap(world, *FindDeep(game::StoreSheet::Current()->node(), game::StoreSheet::CancelName));
    // Cancelling the purchase has to clear the flag again, or later advertisements would stay
    // blocked.
    EXPECT_FALSE(Ads().IsShowingAd);
}

TEST_F(AdManagerTest, BuyingNoAdsTakesTheBannerAndInterstitialsAwayForGood) {
    ASSERT_TRUE(network->isBannerVisible());
    engine::Node* banner = engine::SceneManager::FindNode(HouseAdPresenter::BannerName);
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(ContentBottom(), game::UiContent::BannerShareOfHeight) << "the content leaves room";

    game::PurchaseManager::Instance().Purchase(
        "velmora.noads", [](const engine::StoreProduct&) {}, [](const engine::StoreProduct*, auto) {});
    world.Step(2);
    Tap(world, *FindDeep(game::StoreSheet::Current()->node(), game::StoreSheet::BuyName));
    EXPECT_TRUE(AdManager::IsRemoveAds());
    EXPECT_FALSE(network->isBannerVisible());
    EXPECT_EQ(engine::SceneManager::FindNode(HouseAdPresenter::BannerName), nullptr);
    EXPECT_FLOAT_EQ(ContentBottom(), 0.0f) << "the content reaches the bottom";
    // Waits out the cooldown first, so that the refusal below comes from the purchase and not from
    // the waiting time.
    world.StepSeconds(AdManager::FirstCooldownSeconds + 0.1);
    int closed = 0;
    Ads().ShowInterstitialAd(game::InterstitialType::LevelFinish, {}, {}, [&closed] { ++closed; });
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(HouseAdPresenter::Current(), nullptr);

    // The next start of the game.
    game::ResetSharedState();
    {
        // The second engine opens the same data folder, which is how the purchase reaches the next
        // start.
        engine::EngineOptions options;
        options.dataDir = world.dataDir();
        engine::Engine next(std::move(options));
        auto* again = new engine::SimulatedAdNetwork({.fill = engine::AdFill::Fill, .adSeconds = 5});
        next.sdk().ads.reset(again);
        engine::Screen::SetSize(1080, 1920);
        // An empty level is enough here, since only the advertisement state is checked.
        engine::SceneManager::Register("Level", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
        next.RunFrame(1.0 / 60);
        AdManager& ads = *AdManager::Instance();
        // 40 * 60 frames of 1/60 s make 40 s, longer than the first cooldown of 30 s.
        for (int frame = 0; frame < 40 * 60; ++frame) next.RunFrame(1.0 / 60);  // past the first cooldown
        EXPECT_TRUE(AdManager::IsRemoveAds());
        EXPECT_FALSE(again->isBannerVisible()) << "no banner is made";
        EXPECT_EQ(engine::SceneManager::FindNode(HouseAdPresenter::BannerName), nullptr);
        // Starts as false this time, so the true below shows that the cooldown has passed and only
        // the missing interstitial makes the answer no.
        bool canShow = false;
        EXPECT_FALSE(ads.IsInterstitialReady(canShow)) << "no interstitial is loaded";
        EXPECT_TRUE(canShow);
        EXPECT_TRUE(ads.IsRewardedVideoReady()) << "videos for rewards stay";
        EXPECT_TRUE(game::PurchaseManager::Instance().HasProduct("velmora.noads"));
        // Shared state is reset while the second engine still exists, because that engine is
        // destroyed at the end of this block.
        game::ResetSharedState();
    }
}

}  // namespace
