// The daily calendar's day test and stored state, and the gift packs' once-a-day re-arming, with
// the clock set back, a damaged stored date and a change of zone between claim and start.

#include "engine/storage/Prefs.h"
#include "game/rewards/Daily.h"
#include "game/rewards/DailyGift.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/StoredMoment.h"
#include "tests/game/rewards/MenuRewardsWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LocalInstant;
using testing_support::MenuRewardsWorld;

// Builds a wall-clock value marked as local; no zone is involved. The hour defaults to noon for
// cases where only the day matters.
engine::DateTime Local(int year, int month, int day, int hour = 12) {
    return engine::DateTime(year, month, day, hour, 0, 0, engine::DateTimeKind::Local);
}

// Looks the panel up on every call, because OpenMenu loads the scene afresh and a reference kept
// from before would belong to the old one.
game::DailyReward& Calendar() { return *MenuRewardsWorld::Find("DailyRewardPanel").GetComponent<game::DailyReward>(); }

TEST(DailyRewardTest, TheDayTestComparesYearAndDayOfTheYearEachOnItsOwn) {
    struct Case {
        const char* what;
        std::optional<engine::DateTime> last;
        engine::DateTime now;
        bool open;
    };
    // A claim is open when the year is greater than the last claim's or the day of the year is,
    // each compared alone. That is why the last two rows differ: 1 March is day 60, which is above
    // 5 January's 5 but below 5 June's 156, while the year is smaller in both.
    const Case cases[] = {
        {"never claimed", std::nullopt, Local(2026, 3, 1), true},
        {"earlier the same day", Local(2026, 3, 1, 0), Local(2026, 3, 1, 23), false},
        {"yesterday", Local(2026, 2, 28, 23), Local(2026, 3, 1, 0), true},
        {"last year, later day", Local(2025, 12, 31), Local(2026, 1, 1), true},
        {"clock set back a day", Local(2026, 3, 2), Local(2026, 3, 1), false},
        {"clock set back a year, earlier day of the year", Local(2027, 1, 5), Local(2026, 3, 1), true},
        {"clock set back a year, later day of the year", Local(2027, 6, 5), Local(2026, 3, 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(game::DailyReward::IsClaimOpen(c.last, c.now), c.open) << c.what;
}

TEST(DailyRewardTest, StoredDayIndexesOutsideTheCellsStartAtTheSecondDay) {
    // The calendar has five cells with indexes 0 to 4, so 5 is the first value past the end and -3
    // lies before the start.
    for (const int stored : {6, 9, 5, -3}) {
        MenuRewardsWorld world(LocalInstant(engine::TimeZone("Europe/Berlin"), 2026, 4, 2, 10, 0));
        // Must be stored before the menu opens, since the panel takes its day from the save when
        // it starts.
        game::SaveSystem::SaveInt("Day", stored);
        world.OpenMenu();
        EXPECT_EQ(Calendar().day, 1) << stored;
        world.Play("tap Claim\n");
        // The second day pays 2 hints on top of the 3 a new player has.
        EXPECT_EQ(world.Tips(), 5) << stored << ": the second day paid, nothing lost";
    }
}

TEST(DailyRewardTest, ADamagedLastClaimOpensTheDayOnceAndIsWrittenAgain) {
    MenuRewardsWorld world(LocalInstant(engine::TimeZone("Europe/Berlin"), 2026, 4, 2, 10, 0));
    game::SaveSystem::Save<int64_t>("Time", static_cast<int64_t>(0x3FFF'FFFF'FFFF'FFFFLL));  // beyond 9999
    world.OpenMenu();
    EXPECT_TRUE(Calendar().canReward);
    EXPECT_TRUE(
        world.log().Contains("StoredMoment: \"Time\" holds 4611686018427387903, which is no date; read as none"));
    world.Play("tap Claim\n");
    // Opening again reads the moment the claim has just stored. Had the damaged value stayed, the
    // day would be open a second time.
    world.OpenMenu();
    EXPECT_FALSE(Calendar().canReward) << "claimed today";
    EXPECT_EQ(world.Coins(), 100);
}

TEST(DailyRewardTest, AChangeOfZoneBetweenClaimAndStartNeverPaysTheSameInstantTwice) {
    // Claimed at 23:30 in Berlin; the next start, moments later, is in Tokyo, where it is 06:30 of
    // the next day: the claim reads back as 06:30 there too, so the day is taken.
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-zone");
    const engine::UnixMicros claimAt = LocalInstant(engine::TimeZone("Europe/Berlin"), 2026, 4, 2, 23, 30);
    {
        // Each world lives in its own block, so the first is closed before the second opens the
        // same folder, as with a real restart.
        MenuRewardsWorld world(claimAt, "Europe/Berlin", folder);
        world.OpenMenu();
        world.Play("tap Claim\n");
    }
    {
        // The offset is in microseconds: 60 seconds after the claim.
        MenuRewardsWorld world(claimAt + 60'000'000, "Asia/Tokyo", folder);
        world.OpenMenu();
        EXPECT_FALSE(Calendar().canReward);
        // 23:30 in Berlin's summer time is 21:30 UTC, which is 06:30 in Tokyo.
        EXPECT_EQ(Calendar().oldDate.hour(), 6);
        world.Play("clock +18h\n");  // past Tokyo's next midnight
        world.OpenMenu();
        EXPECT_TRUE(Calendar().canReward);
    }
    // Both worlds share this folder, so it is removed only after the second one has been
    // destroyed.
    std::filesystem::remove_all(folder);
}

TEST(DailyGiftTest, PacksAreReArmedOncePerLocalDayAndNotWhenTheClockIsSetBack) {
    MenuRewardsWorld world(LocalInstant(engine::TimeZone("Europe/Berlin"), 2026, 9, 10, 18, 0));
    world.OpenMenu();
    EXPECT_TRUE(world.Pressable("CoinGift")) << "first start: every pack claimable";
    world.Play("tap CoinGift\n");
    EXPECT_EQ(world.Coins(), 50);
    // A stored 0 means the pack is taken. The default of -1 keeps a missing entry from passing as
    // one.
    EXPECT_EQ(engine::Prefs::GetInt("coin_gift_daily", -1), 0);
    EXPECT_FALSE(world.Pressable("CoinGift"));
    world.OpenMenu();
    EXPECT_FALSE(world.Pressable("CoinGift")) << "the same day, however often the panel starts";

    world.Play("clock +1d\n");
    world.OpenMenu();
    EXPECT_TRUE(world.Pressable("CoinGift")) << "a new local day";
    world.Play("tap CoinGift\n");
    EXPECT_EQ(world.Coins(), 100);

    // One day in microseconds. The clock is back on 10 September, after packs were armed for the
    // 11th; the earlier date must not arm them again, so the coins stay at two gifts of 50.
    world.clock().Set(world.clock().NowUtc() - 86'400'000'000LL);  // set back to yesterday, whose pack was taken
    world.OpenMenu();
    EXPECT_FALSE(world.Pressable("CoinGift"));
    EXPECT_EQ(world.Coins(), 100);
}

TEST(DailyGiftTest, AKeyNoPackHasIsWrittenButChangesNoPack) {
    MenuRewardsWorld world(LocalInstant(engine::TimeZone("Europe/Berlin"), 2026, 9, 10, 18, 0));
    world.OpenMenu();
    auto& gift = *MenuRewardsWorld::Find("DailyGiftPanel").GetComponent<game::DailyGift>();
    // The key is not checked against the list of packs: a 0 is stored under it like for a real
    // pack, while the buttons of the two existing packs stay pressable.
    gift.SetDay("no_such_pack");
    gift.Refresh("no_such_pack");
    EXPECT_EQ(engine::Prefs::GetInt("no_such_pack", -1), 0);
    EXPECT_FALSE(game::DailyGift::CanReward("no_such_pack"));
    EXPECT_TRUE(world.Pressable("CoinGift"));
    EXPECT_TRUE(world.Pressable("SupportPack"));
}

TEST(DailyGiftTest, TheSupportPackIsClaimedForAVideoAndReported) {
    MenuRewardsWorld world(LocalInstant(engine::TimeZone("Europe/Berlin"), 2026, 9, 10, 18, 0));
    world.OpenMenu();
    // The price of this pack is a video, so the diamonds are checked after it has been watched to
    // the end and closed.
    world.WatchVideoAfter("SupportPack");
    EXPECT_EQ(world.Diamonds(), 3);
    EXPECT_FALSE(game::DailyGift::CanReward("support_pack_daily"));
    EXPECT_FALSE(world.Pressable("SupportPack"));
}

}  // namespace
