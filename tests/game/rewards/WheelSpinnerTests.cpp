// The prize wheel's draw, its free-spin period with the clock set back or a damaged period start,
// and the five video spins of one period.

#include "engine/core/Random.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/StoredMoment.h"
#include "game/rewards/WheelSpinner.h"
#include "tests/game/rewards/MenuRewardsWorld.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using testing_support::LocalInstant;
using testing_support::MenuRewardsWorld;

const engine::TimeZone Berlin("Europe/Berlin");

game::WheelSpinner& Wheel() { return *MenuRewardsWorld::Find("PrizeWheelPanel").GetComponent<game::WheelSpinner>(); }

TEST(WheelSpinnerTest, TheDrawFollowsTheWeights) {
    struct Case {
        std::vector<int> weights;
        int roll;
        int pick;
    };
    // The roll is compared with the running sum of the weights: for 50, 25, 25 the rolls 0 to 49
    // give index 0, 50 to 74 give 1 and 75 to 99 give 2. An entry of weight 0 is passed over, and
    // if all are 0 the first is picked.
    const Case cases[] = {{{50, 25, 25}, 0, 0},  {{50, 25, 25}, 49, 0}, {{50, 25, 25}, 50, 1},
                          {{50, 25, 25}, 99, 2}, {{0, 10, 0}, 3, 1},    {{0, 0}, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(game::WheelSpinner::PickWeighted(c.weights, c.roll), c.pick) << c.roll;

    testing_support::GameWorld world;
    engine::Engine::Current().randomSource().Seed(11);
    std::array<int, 3> counts{};
    // Without a roll the pick draws from the engine's random source, which is seeded above so that
    // the counts repeat. For a share of 0.5 the standard deviation over 4000 draws is about 0.008,
    // well inside the tolerance of 0.03.
    for (int i = 0; i < 4000; ++i) ++counts[static_cast<std::size_t>(game::WheelSpinner::PickWeighted({50, 25, 25}))];
    EXPECT_NEAR(counts[0] / 4000.0, 0.5, 0.03);
    EXPECT_NEAR(counts[1] / 4000.0, 0.25, 0.03);
}

TEST(WheelSpinnerTest, ReopeningLongAfterThePeriodGrantsOneSpinThatDoesNotAccumulate) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 6, 1, 12, 0));
    game::SaveSystem::SaveInt("Ticket", 0);
    // AddDays takes days, so -30.0 / 24 is 30 hours ago, or fifteen periods of two hours. Still
    // only one spin is granted, and the five used video spins go back to none.
    game::StoredMoment::Save("TimeSpin", engine::DateTime::Now().AddDays(-30.0 / 24));
    game::SaveSystem::SaveInt("WatchInWheel", 5);
    world.OpenMenu();
    EXPECT_EQ(Wheel().ticket, 1);
    EXPECT_EQ(Wheel().amountBought, 0);
    world.OpenMenu();
    EXPECT_EQ(Wheel().ticket, 1) << "set to one, not added";
}

TEST(WheelSpinnerTest, AClockSetBackPastThePeriodStartGivesNoSpinAndWaitsAtMostOnePeriod) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 6, 1, 12, 0));
    game::SaveSystem::SaveInt("Ticket", 0);
    // Waiting for this stamp to pass would block the free spin for over 40 days, so the period has
    // to be restarted from the present time.
    game::StoredMoment::Save("TimeSpin", engine::DateTime::Now().AddDays(40));  // a stamp in the future
    world.OpenMenu();
    EXPECT_EQ(Wheel().ticket, 0);
    // Only the first 21 characters are compared, up to the minutes, because the rest depends on
    // how many frames have run.
    EXPECT_EQ(world.TextOf("NextFreeSpin").substr(0, 21), "Next free spin: 01:59") << "a period from now";
    world.Play("clock +2h\nframes 3\n");
    EXPECT_EQ(Wheel().ticket, 1);
}

TEST(WheelSpinnerTest, ADamagedPeriodStartReadsAsNoneAndGrantsTheFreeSpin) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 6, 1, 12, 0));
    // Written as a raw number and not through StoredMoment::Save, so that loading meets a value
    // that is no usable moment.
    game::SaveSystem::Save<int64_t>("TimeSpin", static_cast<int64_t>(0x3FFF'FFFF'FFFF'FFFFLL));
    world.OpenMenu();
    EXPECT_EQ(Wheel().ticket, 1);
    // The text is empty because a free spin is ready and there is nothing to wait for.
    EXPECT_EQ(world.TextOf("NextFreeSpin"), "");
}

TEST(WheelSpinnerTest, FiveVideoSpinsAPeriodWithTheBadgeCountingDown) {
    MenuRewardsWorld world(LocalInstant(Berlin, 2026, 6, 1, 12, 0));
    world.OpenMenu();
    // The free spin is used first and given time to finish, so that the loop starts with the video
    // spins.
    world.Play("tap Spin\n");
    world.StepSeconds(3.2);
    auto& badge = *MenuRewardsWorld::Find("WatchBadge").GetComponent<game::NotiReward>();
    std::vector<int> counts;
    for (int video = 0; video < 5; ++video) {
        ASSERT_TRUE(world.Shown("WatchSpin")) << video;
        // Read before each video, so the first entry is the full 5 and the last is 1.
        counts.push_back(badge.requestNoti);
        world.WatchVideoAfter("WatchSpin");
        world.StepSeconds(3.2);
    }
    EXPECT_EQ(counts, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(world.Shown("WatchSpin"));
    // The stored number counts the watched videos upwards while the badge counts down those left.
    // The ticket count is 0 because each spin won by a video was used at once.
    EXPECT_EQ(game::SaveSystem::LoadInt("WatchInWheel", 0), 5);
    EXPECT_EQ(Wheel().ticket, 0);
}

}  // namespace
