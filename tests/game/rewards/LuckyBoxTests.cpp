/*
 * Plays the end of a level with a partly filled lucky box and follows it through to the menu.
 * Claiming sends the level's boxes to the gauge; when it reaches ten, the stored count is reset
 * and a dialog offers diamonds for a video. The level does not move on until the player has
 * watched or refused. The tests step through the animations by time, so their waits depend on the
 * lengths of those animations.
 */
#include "game/rewards/LuckyBox.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/RewardKeys.h"
#include "tests/game/rewards/RewardLevel.h"

#include <gtest/gtest.h>

namespace {

using game::LuckyBoxPrefKey;
using testing_support::RewardLevel;

/// A paying level whose lucky box already holds `stored` boxes, finished and claimed.
void FinishAndClaim(RewardLevel& world, int stored, const std::string& pattern = "0", int adsTime = 30) {
    world.OpenPaying(25, pattern, adsTime);
    // Set after the level opens and before it finishes, because the reward panel reads the count
    // when it opens.
    engine::Prefs::SetInt(LuckyBoxPrefKey::LuckyBox, stored);
    world.Finish();
    world.Play("tap Claim\n");
}

TEST(LuckyBoxTest, TheTenthBoxOpensTheDialogAndTheGaugeStartsAgainFromZero) {
    RewardLevel world;
    FinishAndClaim(world, 8);
    game::LuckyBox& box = *world.panel().luckyBox;
    EXPECT_EQ(box.amount, 8) << "read from the preference when the panel opened";
    EXPECT_TRUE(box.canReward) << "the boxes on their way will fill it";
    world.StepSeconds(3.5);  // the boxes land, the box grows and jumps to its dialog
    ASSERT_TRUE(world.HasPanel("LuckyDialog"));
    EXPECT_EQ(engine::Prefs::GetInt(LuckyBoxPrefKey::LuckyBox), 0) << "the boxes are spent on opening";
    EXPECT_EQ(box.amount, 0);
    EXPECT_GE(box.Offer(), 1);
    EXPECT_LE(box.Offer(), 4);
    EXPECT_EQ(box.text->text, "x" + std::to_string(box.Offer()));
    EXPECT_EQ(world.Count(R"("event":"lucky_box_ready")"), 1);
    EXPECT_FALSE(box.Rewarded());
    world.StepSeconds(5.0);
    EXPECT_NE(world.SceneName(), "Menu") << "the level waits for the player's choice";

    // Read before the video, so that the check below measures this reward alone, whatever the
    // level itself paid.
    const int diamonds = game::ReadPlayState().wallet.diamond;
    world.Play("tap Watch\n");
    world.WatchVideo();
    EXPECT_TRUE(box.isWatched);
    world.StepSeconds(0.1);  // the dialog shrinks away
    EXPECT_FALSE(world.HasPanel("LuckyDialog"));
    world.StepSeconds(0.9);  // the rest of the opening animation
    // The diamonds are checked after the opening animation has run out, not as soon as the video
    // closes.
    EXPECT_EQ(game::ReadPlayState().wallet.diamond, diamonds + box.Offer());
    EXPECT_TRUE(world.HasPanel("LuckyRewarded"));
    EXPECT_EQ(world.Count(R"("event":"get_lucky_box")"), 1);
    world.Play("tap OK\n");
    world.StepSeconds(3.0);
    EXPECT_EQ(world.SceneName(), "Menu");
    EXPECT_EQ(engine::Prefs::GetInt(LuckyBoxPrefKey::LuckyBox), 0);
}

TEST(LuckyBoxTest, RefusingPaysNothingAndTheBoxesStaySpent) {
    RewardLevel world;
    FinishAndClaim(world, 9);
    world.StepSeconds(3.5);
    ASSERT_TRUE(world.HasPanel("LuckyDialog"));
    const int diamonds = game::ReadPlayState().wallet.diamond;
    world.Play("tap No thanks\n");
    world.StepSeconds(3.0);
    EXPECT_EQ(world.SceneName(), "Menu");
    EXPECT_EQ(game::ReadPlayState().wallet.diamond, diamonds);
    // The count went to zero when the dialog opened, so refusing does not give the boxes back.
    EXPECT_EQ(engine::Prefs::GetInt(LuckyBoxPrefKey::LuckyBox), 0);
}

TEST(LuckyBoxTest, AfterTheLuckyVideoNoEndOfLevelInterstitialFollows) {
    RewardLevel world;
    FinishAndClaim(world, 8, "1", 1);
    // Waits out the first ad cooldown, so that a missing interstitial cannot be put down to it.
    // The dialog is still there because it waits for the player.
    world.StepSeconds(game::AdManager::FirstCooldownSeconds);
    ASSERT_TRUE(world.HasPanel("LuckyDialog"));
    world.Play("tap Watch\n");
    world.WatchVideo();
    world.StepSeconds(1.0);
    world.Play("tap OK\n");
    world.StepSeconds(3.5);
    ASSERT_EQ(world.SceneName(), "Menu");
    // Leaves a late interstitial time to appear over the menu before its absence is checked.
    world.StepSeconds(0.6);
    EXPECT_EQ(game::HouseAdPresenter::Current(), nullptr);
    EXPECT_EQ(engine::Prefs::GetInt(game::RewardPanelPrefKey::RatioInterstitialEndLevel), 0)
        << "the pattern is not stepped";
}

TEST(LuckyBoxTest, TheGaugeShowsTheStoredBoxesAsACoverAndAPercentage) {
    RewardLevel world;
    world.OpenPaying(25);
    engine::Prefs::SetInt(LuckyBoxPrefKey::LuckyBox, 3);
    world.Finish();
    world.StepSeconds(1.1);
    const game::LuckyBox& box = *world.panel().luckyBox;
    // The image covers the part still empty: 3 of 10 boxes leave 0.7 covered and read as 30. Claim
    // is not tapped, so this level's own boxes are not added.
    EXPECT_NEAR(box.fieldImage->fillAmount(), 0.7f, 1e-4);
    EXPECT_EQ(box.percent->text, "30");
}

}  // namespace
