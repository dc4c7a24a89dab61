/*
 * Follows the end-of-level panel from the finished building back to the menu, after first checking
 * the two choices it can be tested without: the weighted draw and the stepped interstitial
 * pattern. The level tests open a paying level, finish the building, tap Claim or Bonus, and
 * compare wallet, lucky box gauge, preferences and scene with the values before the tap. Most
 * waits are tied to the panel's timing, so changing a delay in the panel means changing them here
 * too.
 */
#include "game/rewards/RewardPanel.h"

#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/HouseGenerator.h"
#include "game/rewards/RandomPercent.h"
#include "game/rewards/RewardKeys.h"
#include "tests/game/rewards/RewardLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using game::RewardPanelPrefKey;
using testing_support::RewardLevel;

TEST(RandomPercentTest, PicksEachIndexInProportionToItsWeight) {
    testing_support::GameWorld world;
    world.engine().randomSource().Seed(11);
    struct Case {
        std::vector<int> weights;
        std::vector<double> shares;
    };
    const Case cases[] = {
        {{40, 30, 20, 10}, {0.4, 0.3, 0.2, 0.1}},
        {{0, 0, 5}, {0, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}},  // nothing to weigh: the first
        {{7}, {1}},
        {{-3, 1}, {0, 1}},  // a negative weight counts as none
    };
    // With 20000 draws a share of 0.4 has a standard deviation of about 0.0035, so the tolerance
    // of 0.015 is more than four of them. The fixed seed makes each run draw the same numbers.
    constexpr int Draws = 20000;
    for (const Case& c : cases) {
        std::vector<int> counts(c.weights.size());
        // at() throws on an index outside the weights, so a bad pick fails the test and does not
        // write past the counts.
        for (int i = 0; i < Draws; ++i) ++counts.at(static_cast<std::size_t>(game::RandomPercent::GetValue(c.weights)));
        for (std::size_t i = 0; i < counts.size(); ++i)
            EXPECT_NEAR(static_cast<double>(counts[i]) / Draws, c.shares[i], 0.015)
                << "weights[" << i << "] of " << c.weights.size();
    }
    // An empty list also gives 0, which is no valid index into it, so a caller must check for an
    // empty list itself.
    EXPECT_EQ(game::RandomPercent::GetValue({}), 0);
}

TEST(RewardPanelPatternTest, TheEndOfLevelPatternIsSteppedAndStartsOverPastItsEnd) {
    struct Case {
        const char* pattern;
        int storedBefore;
        std::vector<bool> answers;
        int storedAfter;
    };
    // The stored position is the next character to read and is wrapped only at the next call. With
    // "001" three calls move it from 0 to 3, the fourth starts again at 0, and after six calls it
    // is 3 again. With "1" it is therefore 1 after each call.
    const Case cases[] = {
        {"001", 0, {false, false, true, false, false, true}, 3},
        {"0101", 7, {false, true, false}, 3},  // a stored position past the end restarts at the first digit
        {"1", 0, {true, true}, 1},
        {"0x1", 0, {false, false, true}, 3},  // a character that is not a digit is no 1
        {"", 2, {false, false}, 2},           // no digit to read: never, and the position stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        RewardLevel world;
        world.OpenPaying(0, c.pattern);
        // Stored after the level is open, so the position under test is the one the first call
        // reads.
        engine::Prefs::SetInt(RewardPanelPrefKey::RatioInterstitialEndLevel, c.storedBefore);
        std::vector<bool> answers;
        for (std::size_t i = 0; i < c.answers.size(); ++i) answers.push_back(game::RewardPanel::CanShowInterstitial());
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(engine::Prefs::GetInt(RewardPanelPrefKey::RatioInterstitialEndLevel), c.storedAfter);
    }
}

TEST(RewardPanelTest, ClaimingPaysTheCoinsAddsFourBoxesAndGoesBackToTheMenu) {
    RewardLevel world;
    world.engine().randomSource().Seed(3);
    world.OpenPaying(50);
    // Plays the part directly and not through Finish, which would wait out the fade and miss the
    // moment when the claim button is still hidden.
    world.Play("drag-part 1\n");
    ASSERT_TRUE(world.HasPanel("RewardPanel")) << "the panel opens as the building is finished";
    game::RewardPanel& panel = world.panel();
    EXPECT_FALSE(panel.buttonContinue->activeSelf()) << "the claim button waits 2 s";
    world.StepSeconds(2.05);
    EXPECT_TRUE(panel.buttonContinue->activeSelf());
    // Together with the 2.05 s above this makes CompleteFadeSeconds + 0.05, the same wait as in
    // Finish, after which taps are accepted.
    world.StepSeconds(game::GameManger::CompleteFadeSeconds - 2.0);
    EXPECT_EQ(panel.coin->text, "X50");
    // The multiplier is drawn at random, so only its range of 2 to 5 is fixed here, and the label
    // is compared with the drawn value.
    EXPECT_GE(panel.bonus, 2);
    EXPECT_LE(panel.bonus, 5);
    EXPECT_EQ(panel.t_bonus->text, "X" + std::to_string(panel.bonus));
    EXPECT_EQ(panel.textBox->text, "X4");
    EXPECT_EQ(engine::Prefs::GetInt(RewardPanelPrefKey::RatioRate), 1);
    EXPECT_TRUE(world.HasButton("Bonus"));
    ASSERT_TRUE(world.HasButton("Claim")) << "shown 2 s after the panel opened";

    // Read just before the tap: the 50 coins are paid at once, while the boxes reach the gauge
    // later. The same sum is checked again in the menu, so nothing may be paid a second time on
    // the way.
    const int coinsBefore = game::ReadPlayState().wallet.coin;
    world.Play("tap Claim\n");
    EXPECT_FALSE(world.HasButton("Claim"));
    EXPECT_FALSE(world.HasButton("Bonus")) << "a claim cannot be made twice";
    EXPECT_EQ(game::ReadPlayState().wallet.coin, coinsBefore + 50);
    world.StepSeconds(2.0);
    EXPECT_EQ(engine::Prefs::GetInt(game::LuckyBoxPrefKey::LuckyBox), 4) << "four boxes flew into the gauge";
    world.StepSeconds(1.5);
    EXPECT_EQ(world.SceneName(), "Menu");
    EXPECT_EQ(engine::Prefs::GetInt(RewardPanelPrefKey::FirstTimeShare), 1)
        << "the first completion skips the share screen";
    EXPECT_EQ(game::ReadPlayState().wallet.coin, coinsBefore + 50);
}

TEST(RewardPanelTest, AReplayedOrSkippedBuildingPaysNothingAndTheClaimButtonTakesTheCentre) {
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "replayed");
        RewardLevel world;
        // A coin value of 0 stands for the replay, while the skipped building keeps its 50 and
        // must still pay nothing. The pattern "1" would move the stored position to 1 if it were
        // read even once, so the 0 checked below shows that it was not.
        world.OpenPaying(skipped ? 50 : 0, "1");
        if (skipped) world.panel().SkipLevel();
        world.Finish();
        game::RewardPanel& panel = world.panel();
        EXPECT_EQ(panel.houseCoin, 0);
        EXPECT_FALSE(panel.coin->node().parent()->activeSelf()) << "no coin row";
        EXPECT_FALSE(world.HasButton("Bonus"));
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(*panel.buttonContinue).anchoredPosition().x, 0.0f);
        const int coinsBefore = game::ReadPlayState().wallet.coin;
        world.Play("tap Claim\n");
        world.StepSeconds(1.5);
        EXPECT_EQ(world.SceneName(), "Menu");
        EXPECT_EQ(game::ReadPlayState().wallet.coin, coinsBefore);
        EXPECT_EQ(engine::Prefs::GetInt(game::LuckyBoxPrefKey::LuckyBox), 0);
        EXPECT_EQ(engine::Prefs::GetInt(RewardPanelPrefKey::RatioInterstitialEndLevel), 0)
            << "the way back without a reward never asks the pattern";
        EXPECT_FALSE(engine::Prefs::HasKey(RewardPanelPrefKey::FirstTimeShare));
    }
}

TEST(RewardPanelTest, AWatchedVideoMultipliesTheCoinsAndACancelledOneLeavesThePanelAsItWas) {
    RewardLevel world;
    world.OpenPaying(40);
    world.Finish();
    game::RewardPanel& panel = world.panel();
    const int coinsBefore = game::ReadPlayState().wallet.coin;

    world.Play("tap Bonus\n");
    // Closed after 1 s of a 5 s video, so the result is a cancellation and both the wallet and the
    // Bonus button stay as they were.
    world.WatchVideo(/*toTheEnd*/ false);
    EXPECT_EQ(game::ReadPlayState().wallet.coin, coinsBefore) << "a cancelled video pays nothing";
    EXPECT_TRUE(world.HasButton("Bonus"));
    EXPECT_TRUE(world.log().Contains("**********result : canceled"));

    world.StepSeconds(4.0);  // the next video loads
    world.Play("tap Bonus\n");
    world.WatchVideo();
    // The video pays the multiplied sum in place of the plain claim, not on top of it: with a
    // bonus of 3 the wallet grows by 120, not 160.
    EXPECT_EQ(game::ReadPlayState().wallet.coin, coinsBefore + 40 * panel.bonus);
    EXPECT_EQ(world.Count(R"("event":"claim_x2_end_level")"), 1);
    EXPECT_TRUE(world.log().Contains("**********result : watched"));
    EXPECT_FALSE(world.HasButton("Claim"));
    world.StepSeconds(3.0);
    EXPECT_EQ(world.SceneName(), "Menu");
    EXPECT_EQ(engine::Prefs::GetInt(game::LuckyBoxPrefKey::LuckyBox), 4);
}

TEST(RewardPanelTest, TheEndOfLevelInterstitialFollowsThePatternAndNotAWorldWithIdentifierZero) {
    struct Case {
        const char* name;
        std::string pattern;
        bool worldZero;
        bool shown;
    };
    const Case cases[] = {
        {"pattern 1", "1", false, true},
        {"pattern 0", "0", false, false},
        {"world 0", "1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardLevel world;
        // The pacing is set to 1 s and the first cooldown is waited out below, so only the pattern
        // and the world's identifier decide whether the interstitial appears.
        world.OpenPaying(10, c.pattern, 1);
        // Changed after the level has opened, so it affects only the decision at the end and not
        // which level is built.
        if (c.worldZero) game::HouseGenerator::Instance()->path = "0";
        world.StepSeconds(game::AdManager::FirstCooldownSeconds + 0.5);  // the first interstitial cooldown
        world.Finish();
        world.Play("tap Claim\n");
        world.StepSeconds(3.5);
        EXPECT_EQ(world.SceneName(), "Menu");
        // The interstitial comes up a little after the scene change, so the presenter is looked
        // for only after this extra wait.
        world.StepSeconds(0.6);
        EXPECT_EQ(game::HouseAdPresenter::Current() != nullptr, c.shown);
        EXPECT_EQ(world.log().Contains("**********placement : finish_level"), c.shown);
    }
}

}  // namespace
