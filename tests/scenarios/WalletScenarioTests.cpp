// What the player sees of the wallet and the notices in a level played through the scripted touch:
// a burst of coins stepping the counter, a toast shown and gone, controls tapped by name, and the
// state line that reports them.

#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/building/GameManger.h"
#include "game/economy/CanvasTravelingCoin.h"
#include "game/economy/CoinDisplay.h"
#include "game/economy/SaveSystem.h"
#include "game/rewards/AniNoti.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "tests/game/building/TrayLevel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TrayLevel;

// Parts 1 and 2 are in the first tab and part 3 in the second, which gives the counter "0/3" and
// two tab buttons.
std::vector<testing_support::TraySection> TwoTabs() { return {{{{.id = 1}, {.id = 2}}}, {{{.id = 3}}}}; }

// Needs an open level: the named node must exist and carry a CoinDisplay, since neither is checked
// here.
game::CoinDisplay& Counter(std::string_view name) {
    return *engine::SceneManager::FindNode(name)->GetComponent<game::CoinDisplay>();
}

// Counts the coin icons that are still active. The visitor returns false so that the visit goes on
// to the next component; the count could not reach 2 if it stopped at the first icon.
std::size_t IconsInFlight() {
    std::size_t count = 0;
    engine::SceneManager::system().VisitActiveComponents([&count](engine::Component& component) {
        count += dynamic_cast<game::CanvasTravelingCoin*>(&component) != nullptr ? 1 : 0;
        return false;
    });
    return count;
}

TEST(WalletScenarioTest, ABurstOfCoinsStepsTheCounterUpToTheNewBalance) {
    TrayLevel world;
    // Stored before the level opens, so that the counter starts from 100 and the steps can be told
    // from a count that begins at 0.
    game::SaveSystem::SaveInt("Coin", 100);
    world.Open(TwoTabs());
    const game::CoinDisplay& coins = Counter(game::MainScene::CoinCounterName);
    EXPECT_EQ(coins.setting.text->text, "100");
    EXPECT_EQ(Counter(game::MainScene::DiamondCounterName).setting.text->text, "0");

    world.Play("reward coin 7\n");
    EXPECT_EQ(IconsInFlight(), 2u);
    EXPECT_EQ(game::ReadPlayState().wallet.coin, 107) << "stored at once, before the icons land";
    // Each icon carries 3.5 coins: the counter shows 104 while one is still flying, 107 once both
    // have landed (the icons' speeds are drawn, so both may land in one frame).
    EXPECT_EQ(coins.setting.text->text, "100");
    // The loop follows the icons and not fixed frames, because their speeds vary. If an icon has
    // not landed after 120 frames the loop ends all the same, and the check for 0 icons below
    // reports it.
    for (int frame = 0; frame < 120 && IconsInFlight() > 0; ++frame) {
        world.Step();
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (IconsInFlight() == 2) {
            EXPECT_EQ(coins.setting.text->text, "100");
        } else if (IconsInFlight() == 1) {
            // One landed icon makes 100 + 3.5 = 103.5, which the counter shows as 104; the second
            // brings it to 107 exactly, so the rounding is not carried along.
            EXPECT_EQ(coins.setting.text->text, "104");
        }
    }
    EXPECT_EQ(IconsInFlight(), 0u);
    EXPECT_EQ(coins.setting.text->text, "107");
}

TEST(WalletScenarioTest, AToastIsShownThenGoesAndTheLoadingOverlayHoldsEveryTap) {
    TrayLevel world;
    world.Open(TwoTabs());
    EXPECT_THAT(game::ReadPlayState().panels, IsEmpty());
    world.Play("notice Not enough coins\nframes 30\n");
    EXPECT_THAT(game::ReadPlayState().panels, ElementsAre("Toast"));
    EXPECT_EQ(game::AniNoti::Instance()->text->text, "Not enough coins");
    // The 30 frames played by the script are already part of the toast's time, so a full
    // RiseSeconds more takes it past its end.
    world.StepSeconds(game::AniNoti::RiseSeconds);
    EXPECT_THAT(game::ReadPlayState().panels, IsEmpty());

    // Five seconds outlast the few frames that the checks below need, so the overlay is still up
    // when the tap is tried.
    game::AniNoti::Instance()->ShowLoadingPanel(5.0f, {});
    world.Step();
    // One snapshot serves both checks, so the panel and the missing buttons are seen in the same
    // frame.
    const game::PlayState covered = game::ReadPlayState();
    EXPECT_THAT(covered.panels, ElementsAre("Loading"));
    EXPECT_THAT(covered.buttons, IsEmpty()) << "the veil covers every control";
    // The tap looks its target up among the controls that can be reached. With the overlay up
    // there are none, so it logs an error and the zoom stays off.
    world.Play("tap Zoom\n");
    EXPECT_FALSE(game::GameManger::Instance()->isZoom);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "tap Zoom: nothing shown and enabled is called that"));
}

TEST(WalletScenarioTest, TapsFindControlsByNameOrTextAndListThemWhenNoneMatches) {
    TrayLevel world;
    world.Open(TwoTabs());
    // Both tabs have the same node name, so a name cannot tell them apart; the taps below use the
    // number written on the tab instead.
    EXPECT_THAT(game::ReadPlayState().buttons,
                ElementsAre("Hint", "Settings", "Restart", "Zoom", "Back", "Tab(Clone)", "Tab(Clone)"));

    world.Play("tap 2\n");  // the second tab's number
    EXPECT_EQ(game::ReadPlayState().tab, 2);
    // The second tab is open at this point, so the change to tab 1 can only come from the command
    // after the failed one.
    world.Play("tap Missing\ntap 1\n");
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "tap Missing: nothing shown and enabled is called that; tappable: Hint, Settings, "
                                     "Restart, Zoom, Back, Tab(Clone), Tab(Clone)"));
    EXPECT_EQ(game::ReadPlayState().tab, 1) << "the script goes on";

    // The button stays on the screen but can no longer be used, which is enough to take it out of
    // the list; the order of the others does not change.
    engine::SceneManager::FindNode("Restart")->GetComponent<engine::Button>()->interactable = false;
    EXPECT_THAT(game::ReadPlayState().buttons,
                ElementsAre("Hint", "Settings", "Zoom", "Back", "Tab(Clone)", "Tab(Clone)"));
    world.Play("tap Zoom\n");
    EXPECT_TRUE(game::GameManger::Instance()->isZoom);
}

TEST(WalletScenarioTest, TheStateLineReportsTheWalletLanguageAdsAndScene) {
    TrayLevel world;
    world.Open(TwoTabs());
    const std::string fresh = game::ToJson(game::ReadPlayState());
    // With nothing saved the wallet starts at no coins and no diamonds, but with 3 of each of the
    // two helpers, tip and time.
    EXPECT_THAT(fresh, testing::HasSubstr(R"("wallet":{"coin":0,"diamond":0,"tip":3,"time":3})"));
    EXPECT_THAT(fresh, testing::HasSubstr(R"("panels":[],)"));
    EXPECT_THAT(fresh, testing::HasSubstr(R"("language":"","ads_removed":false,"scene":"Tray Level"})"));
    // Matching the start of the line also fixes the order of its first fields, not just their
    // values.
    EXPECT_THAT(fresh, testing::StartsWith(R"({"ids":[1,2,3],"placed":[],"counter":"0/3","tab":1,)"));

    engine::Prefs::SetString("Language", "Thai");
    engine::Prefs::SetInt("RemoveAds", 1);
    // A reward is added to what is there and may be negative: tips go from 3 to 3 + 2 = 5 and time
    // from 3 to 3 - 1 = 2. The 100 frames let the diamond icons land, so that the counter checked
    // at the end has reached 12.
    world.Play("reward diamond 12\nreward tip 2\nreward time -1\nframes 100\n");
    const std::string later = game::ToJson(game::ReadPlayState());
    EXPECT_THAT(later, testing::HasSubstr(R"("wallet":{"coin":0,"diamond":12,"tip":5,"time":2})"));
    EXPECT_THAT(later, testing::HasSubstr(R"("language":"Thai","ads_removed":true,)"));
    EXPECT_EQ(Counter(game::MainScene::DiamondCounterName).setting.text->text, "12");
}

}  // namespace
