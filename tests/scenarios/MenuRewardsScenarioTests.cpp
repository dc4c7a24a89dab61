// The menu's rewards played through the scripted touch with the wall clock set and moved on: the
// daily calendar across midnight and the new year, its five-day cycle, the prize wheel's free and
// video spins, the play time of the timed reward across two runs, and a shop pack paid in coins.

#include "engine/storage/Prefs.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/Daily.h"
#include "game/rewards/StoredMoment.h"
#include "game/rewards/TimeReward.h"
#include "game/rewards/WheelSpinner.h"
#include "tests/game/rewards/MenuRewardsWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LocalInstant;
using testing_support::MenuRewardsWorld;

// Start times are written as local wall time in this zone, because the calendar turns at local
// midnight and not at midnight UTC.
const engine::TimeZone Berlin("Europe/Berlin");

// Looks the day's node up again on every call, so a status read after the menu is reopened comes
// from the menu now loaded. Days count from 1 here, while the saved "Day" is 0 before the first
// claim.
game::RewardStatus StatusOfDay(int day) {
    return MenuRewardsWorld::Find("Day" + std::to_string(day)).GetComponent<game::Daily>()->status();
}

TEST(MenuRewardsScenarioTest, ClaimAt2359AndAgainAt0001TheNextLocalDay) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 3, 14, 23, 59));
    world.OpenMenu();
    EXPECT_EQ(StatusOfDay(1), game::RewardStatus::CanReward) << "nothing claimed yet";
    world.Play("tap Claim\n");
    EXPECT_EQ(world.Coins(), 100);
    EXPECT_FALSE(world.Shown("Claim"));
    world.Play("tap Claim\n");
    EXPECT_EQ(world.Coins(), 100) << "one claim a day";

    // 23:59 plus 90 seconds crosses midnight in Berlin but is only about 23:00 UTC on the same
    // date, so a calendar that compared UTC dates would keep the claim closed.
    world.Play("clock +90s\n");
    world.OpenMenu();  // 00:01 (and some frames) on the 15th
    EXPECT_EQ(StatusOfDay(1), game::RewardStatus::Rewarded);
    EXPECT_EQ(StatusOfDay(2), game::RewardStatus::CanReward);
    world.Play("tap Claim\n");
    EXPECT_EQ(world.Tips(), 3 + 2) << "the second day pays two hints";
    // The saved value is the number of days claimed in this cycle, so two claims leave 2.
    EXPECT_EQ(game::SaveSystem::LoadInt("Day", 0), 2);
}

TEST(MenuRewardsScenarioTest, ClaimOn31DecemberOpensAgainOn1January) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 12, 31, 20, 0));
    world.OpenMenu();
    world.Play("tap Claim\n");
    world.OpenMenu();
    EXPECT_FALSE(world.Shown("Claim")) << "the same evening";
    // Five hours after 20:00 is 01:00 on 1 January. The day of the year falls from 365 to 1, so a
    // check that only looked for a larger day number would never open again.
    world.Play("clock +5h\n");
    world.OpenMenu();
    EXPECT_TRUE(world.Pressable("Claim")) << "the new year's first day";
    world.Play("tap Claim\n");
    EXPECT_EQ(world.Coins(), 100) << "the second day pays hints, not coins";
    EXPECT_EQ(world.Tips(), 5);
}

TEST(MenuRewardsScenarioTest, TheFifthDayCyclesBackToTheFirst) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 5, 1, 9, 0));
    // Four claimed days are stored without a claim made today, so the fifth is open at once.
    game::SaveSystem::SaveInt("Day", 4);
    world.OpenMenu();
    for (int day = 1; day <= 4; ++day) EXPECT_EQ(StatusOfDay(day), game::RewardStatus::Rewarded) << day;
    world.Play("tap Claim\n");
    EXPECT_EQ(world.Coins(), 500);
    // The default of -1 tells a stored 0 from a missing key: the fifth claim must write the
    // counter back to 0, not leave it at 5 or remove it.
    EXPECT_EQ(game::SaveSystem::LoadInt("Day", -1), 0);
    world.Play("clock +1d\n");
    world.OpenMenu();
    EXPECT_EQ(StatusOfDay(1), game::RewardStatus::CanReward);
    for (int day = 2; day <= 5; ++day) EXPECT_EQ(StatusOfDay(day), game::RewardStatus::NonReward) << day;
}

TEST(MenuRewardsScenarioTest, TheDoubleClaimPaysTwiceForAVideoAndAdvancesOneDay) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 5, 1, 9, 0));
    world.OpenMenu();
    // The first day is worth 100, so the double claim gives 200 in one payment. The day counter
    // still moves by one, and the ordinary claim is used up with it.
    world.WatchVideoAfter("DoubleClaim");
    EXPECT_EQ(world.Coins(), 200);
    EXPECT_EQ(game::SaveSystem::LoadInt("Day", 0), 1);
    EXPECT_FALSE(world.Shown("Claim"));
}

TEST(MenuRewardsScenarioTest, TheFreeSpinIsLockedForTwoHoursThenFreeAndAVideoPaysAnExtraSpin) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 6, 1, 12, 0));
    world.OpenMenu();
    // The reference stays usable to the end because this test opens the menu only once.
    auto& wheel = *MenuRewardsWorld::Find("PrizeWheelPanel").GetComponent<game::WheelSpinner>();
    EXPECT_EQ(world.TextOf("NextFreeSpin"), "") << "first start: no countdown";
    EXPECT_TRUE(world.Pressable("Spin"));
    EXPECT_FALSE(world.Shown("WatchSpin"));

    // Ten frames leave the wheel in mid-turn, so its angle can be compared with the one where it
    // stops.
    world.Play("tap Spin\nframes 10\n");
    EXPECT_TRUE(wheel.spinning);
    const float midTurn = wheel.WheelAngle();
    world.StepSeconds(3.2);
    EXPECT_FALSE(wheel.spinning);
    EXPECT_NE(midTurn, wheel.WheelAngle());
    const int afterFree = world.Coins();
    // Segments count from 0 and pay in steps of ten: segment 0 gives 10 and segment 3 gives 40.
    EXPECT_EQ(afterFree, (wheel.itemNumber + 1) * 10) << "the segment at the pointer is the one paid";
    // Adding a full turn before the remainder brings a negative angle into range: -90 becomes 270.
    EXPECT_FLOAT_EQ(std::fmod(wheel.WheelAngle() + 360.0f, 360.0f), wheel.anglePerItem * wheel.itemNumber);
    EXPECT_FALSE(world.Pressable("Spin"));
    EXPECT_TRUE(world.Shown("WatchSpin"));
    EXPECT_EQ(world.TextOf("NextFreeSpin").substr(0, 15), "Next free spin:");

    world.Play("tap Spin\n");
    EXPECT_EQ(world.Coins(), afterFree) << "no ticket, no spin";

    world.WatchVideoAfter("WatchSpin");
    world.StepSeconds(3.2);
    const int afterVideo = world.Coins();
    // The segment is not known in advance, so the test asks only for a gain; even segment 0 pays
    // 10.
    EXPECT_GT(afterVideo, afterFree) << "the video's spin is used at once";
    EXPECT_EQ(game::SaveSystem::LoadInt("WatchInWheel", 0), 1);

    world.Play("clock +1h\n");
    world.Play("frames 5\n");
    EXPECT_FALSE(world.Pressable("Spin")) << "still locked after one hour";
    // The two clock steps make two hours, and the seconds already spent on the spins carry the
    // time past the end of the lock.
    world.Play("clock +1h\nframes 5\n");
    EXPECT_TRUE(world.Pressable("Spin")) << "free again after two hours, without reopening the wheel";
    EXPECT_EQ(game::SaveSystem::LoadInt("WatchInWheel", -1), 0) << "the video count starts again";
}

TEST(MenuRewardsScenarioTest, ThePlayTimeAccumulatesOverTwoRuns) {
    // Both runs share this folder, which is how the second finds the play time stored by the
    // first. The inner blocks end one world before the next is built.
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-timed");
    const engine::UnixMicros start = LocalInstant(Berlin, 2026, 7, 1, 10, 0);
    {
        MenuRewardsWorld first(start, "Europe/Berlin", folder);
        first.OpenMenu();
        first.Play("clock +7m\nframes 2\n");
        const auto& panel = *MenuRewardsWorld::Find("TimedRewardPanel").GetComponent<game::TimeReward>();
        // Only full steps count: 7 minutes hold one step of 5 and give 10, and the 11 minutes of
        // the second run hold two and give 20.
        EXPECT_EQ(panel.packs[0].value, 10) << "one step of 5 minutes";
        EXPECT_EQ(panel.packs[0].text->text, "x10");
        EXPECT_FALSE(first.Shown("WatchTimed"));
        // Pausing has to come before the block ends, since this is the step that stores the total
        // for the next run.
        first.engine().SetPaused(true);  // the player leaves; the total is stored
    }
    {
        // The offset is in microseconds: 3,600,000,000 of them are 3,600 seconds.
        MenuRewardsWorld second(start + 3'600'000'000LL, "Europe/Berlin", folder);  // an hour later
        second.OpenMenu();
        second.Play("clock +4m\nframes 2\n");
        const auto& reward = *MenuRewardsWorld::Find("TimedRewardPanel").GetComponent<game::TimeReward>();
        // The tolerance of 0.1 minutes is 6 seconds, room for the frames that run besides the
        // clock jumps.
        EXPECT_NEAR(reward.timer.totalMinutes(), 11, 0.1) << "7 minutes before, 4 now; the hour away not counted";
        EXPECT_EQ(reward.packs[0].value, 20);
        EXPECT_TRUE(second.Shown("WatchTimed"));
        // The percentage is read before the video, as the claim may change the panel. With 150 the
        // payment is 20 * 150 / 100 = 30 coins.
        const int bonus = reward.percentBonus;
        second.WatchVideoAfter("WatchTimed");
        EXPECT_EQ(second.Coins(), 20 * bonus / 100);
        EXPECT_LT(reward.timer.totalMinutes(), 0.2) << "the clock starts again";
        EXPECT_EQ(reward.packs[0].value, 0);
    }
    // The folder is removed only after both worlds are gone, because each of them keeps its
    // storage there.
    std::filesystem::remove_all(folder);
}

TEST(MenuRewardsScenarioTest, APackBoughtWithCoinsPaysOnceAndTooFewCoinsShowAnotice) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 8, 1, 10, 0));
    // The balance covers one pack and not two: the first purchase takes 500 and leaves 100, so the
    // second must be refused without touching coins or tips.
    game::SaveSystem::SaveInt("Coin", 600);
    world.OpenMenu();
    world.Play("tap HintPack\n");
    EXPECT_EQ(world.Coins(), 100) << "the price, once";
    EXPECT_EQ(world.Tips(), 6) << "the contents, once";
    world.Play("tap HintPack\n");
    EXPECT_EQ(world.Coins(), 100) << "100 coins buy nothing";
    EXPECT_EQ(world.Tips(), 6);
    // The notice object is checked first, because the lines below use it directly.
    ASSERT_NE(game::AniNoti::Instance(), nullptr);
    EXPECT_TRUE(game::AniNoti::Instance()->IsToastShown());
    EXPECT_EQ(game::AniNoti::Instance()->text->text, "Not enough coins");
}

}  // namespace
