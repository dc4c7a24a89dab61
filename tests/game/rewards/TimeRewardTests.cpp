// The timed reward's amounts, bonus and claim, the play-time clock that never runs backwards, and
// its badges.

#include "engine/storage/Prefs.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/TimeReward.h"
#include "game/rewards/Timer.h"
#include "tests/game/rewards/MenuRewardsWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LocalInstant;
using testing_support::MenuRewardsWorld;

const engine::TimeZone Berlin("Europe/Berlin");

// Looks the panel up at each call, so it holds no reference from a menu opened earlier.
game::TimeReward& Panel() { return *MenuRewardsWorld::Find("TimedRewardPanel").GetComponent<game::TimeReward>(); }

TEST(TimeRewardTest, AmountsGrowEveryStepUpToTheCap) {
    // perMinute is the length of a step in minutes, not a rate: each full 5 minutes add 10. 23
    // minutes hold four full steps and give 40, 59.9 hold eleven and give 110. The last argument
    // caps the time at 60 minutes, so 600 minutes pay the same 120 as 60.
    const game::TimeReward::RewardPack pack{
        .type = game::RewardType::Coin, .amount = 10, .perMinute = 5, .text = {}, .value = 0};
    const std::pair<double, int> cases[] = {{0, 0}, {4.99, 0}, {5, 10}, {23, 40}, {59.9, 110}, {60, 120}, {600, 120}};
    for (const auto& [minutes, amount] : cases)
        EXPECT_EQ(game::TimeReward::AmountAt(pack, minutes, 60), amount) << minutes;
    // A step of 0 minutes would mean dividing by zero, so it has to be handled before the steps
    // are counted.
    EXPECT_EQ(game::TimeReward::AmountAt(
                  {.type = game::RewardType::Coin, .amount = 10, .perMinute = 0, .text = {}, .value = 0}, 90, 60),
              0)
        << "no step size pays nothing";
}

TEST(TimeRewardTest, ClaimPaysTheBonusRestartsTheClockAndKeepsTheBonusUntilThen) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 7, 1, 10, 0));
    // Must be stored before the menu opens, since the panel takes over a stored bonus then.
    engine::Prefs::SetInt("percent_bonus", 150);
    world.OpenMenu();
    EXPECT_EQ(Panel().percentBonus, 150) << "a stored bonus is kept";
    EXPECT_EQ(world.TextOf("Bonus"), "Claim 150%");
    // Nine minutes are below the ten-minute minimum, so the time left is shown in place of the
    // button.
    world.Play("clock +9m\nframes 2\n");
    EXPECT_FALSE(world.Shown("WatchTimed"));
    EXPECT_TRUE(world.Shown("TimeLeft"));
    EXPECT_NE(world.TextOf("TimeLeft").find("left"), std::string::npos);
    // 9 and 51 minutes make 60, where the first pack stands at 120. The bonus of 150% turns that
    // into the 180 coins paid after the video.
    world.Play("clock +51m\nframes 2\n");
    EXPECT_EQ(Panel().packs[0].value, 120);
    world.WatchVideoAfter("WatchTimed");
    EXPECT_EQ(world.Coins(), 180);
    EXPECT_EQ(Panel().packs[0].value, 0);
    // After the claim the stored bonus may be either value, so the test accepts both.
    EXPECT_TRUE(engine::Prefs::GetInt("percent_bonus") == 150 || engine::Prefs::GetInt("percent_bonus") == 200);
    EXPECT_FALSE(world.Shown("WatchTimed"));
}

TEST(TimeRewardTest, ACancelledVideoPaysNothingAndTheClockRunsOn) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 7, 1, 10, 0));
    world.OpenMenu();
    world.Play("clock +15m\nframes 2\ntap WatchTimed\n");
    world.StepSeconds(1.2);
    world.Play("tap Close\n");  // closed before the video's end
    EXPECT_EQ(world.Coins(), 0);
    // A claim would have restarted the clock, so at least the 15 minutes must still be there.
    EXPECT_GE(game::Timer::Instance()->GetTimeOnline().totalMinutes(), 15);
}

TEST(TimerTest, SettingTheClockBackNeverTakesPlayTimeAway) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 7, 1, 10, 0));
    world.OpenMenu();
    game::Timer& timer = *game::Timer::Instance();
    world.Play("clock +20m\n");
    const double before = timer.GetTimeOnline().totalMinutes();
    // The clock counts in microseconds, so this sets it back by one hour, three times the play
    // time gathered so far.
    world.clock().Set(world.clock().NowUtc() - 3'600'000'000LL);
    EXPECT_NEAR(timer.GetTimeOnline().totalMinutes(), before, 0.01);
    // Play time must go on from the set-back clock at once, without first making up for the lost
    // hour.
    world.Play("clock +5m\n");
    EXPECT_NEAR(timer.GetTimeOnline().totalMinutes(), before + 5, 0.05);
}

TEST(TimeRewardDisplayTest, TheBadgeNeedsStrictlyMoreThanTheMinimumWhileTheButtonNeedsIt) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 7, 1, 10, 0));
    world.OpenMenu();
    game::Timer& timer = *game::Timer::Instance();
    auto& badge = *MenuRewardsWorld::Find("TimedBadge").GetComponent<game::NotiReward>();
    // Stand exactly at 10 minutes: the clock is stopped by resetting it and moving the wall clock.
    timer.ResetTime();
    world.clock().Set(world.clock().NowUtc() + 600'000'000LL);
    // The time is handed over and both displays are refreshed by hand, because a step of the world
    // would move the clock past exactly 10 minutes and the badge would no longer be at its limit.
    Panel().timer = timer.GetTimeOnline();
    Panel().UpdateUi();
    MenuRewardsWorld::Find("TimedRewardPanel").GetComponent<game::TimeRewardDisplay>()->Refresh();
    EXPECT_TRUE(world.Shown("WatchTimed"));
    EXPECT_TRUE(badge.targets.empty());
    // Eleven minutes are strictly more than ten, and the frames let the display refresh by itself
    // this time.
    world.Play("clock +1m\nframes 12\n");
    EXPECT_EQ(badge.targets.size(), 1u);
}

}  // namespace
