// A challenge level in "Main Scene": the count-in, the time left, the time-out panel in its item
// and video forms, extra time bought either way, and the challenge-complete panel.

#include "game/rewards/AniNoti.h"
#include "game/rewards/RewardPanel.h"
#include "tests/game/levels/ChallengeLevel.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ChallengeLevel;

// The arguments are minutes, seconds and items, so this level has 90 seconds and 3 items. Both
// labels matter here: the clock's label must stay hidden until the count-in has gone.
TEST(ChallengeLevelTest, TheCountInShowsThreeToZeroThenTheClockRunsFromTheWorldsTime) {
    ChallengeLevel world;
    world.OpenChallenge(1, 30, 3);
    game::UIManager& ui = world.ui();
    engine::Node* countIn = ui.startedChallengeText->node().parent();
    EXPECT_TRUE(countIn->activeInHierarchy());
    EXPECT_EQ(ui.startedChallengeText->text, "3");
    EXPECT_FALSE(ui.countdownText->node().activeInHierarchy());
    // The label opens on 3 and loses one each second, so it reads 0 just after the third second.
    // It stays there for one more second, which is why the group is hidden only after the next
    // step, about 4.05 seconds in.
    world.StepSeconds(3.05);
    EXPECT_EQ(ui.startedChallengeText->text, "0");
    world.StepSeconds(1.0);
    EXPECT_FALSE(countIn->activeInHierarchy());
    ASSERT_TRUE(ui.countdownText->node().activeInHierarchy());
    // Part of a second may already have gone when the label is first read. As fractions are cut,
    // both 90 seconds and anything just under it are right answers.
    EXPECT_TRUE(world.TimeLeft() == "Time Left: 00:01:30" || world.TimeLeft() == "Time Left: 00:01:29")
        << world.TimeLeft();
    world.StepSeconds(10.3);  // 79.6 s to 79.8 s left when the label was last refreshed
    EXPECT_EQ(world.TimeLeft(), "Time Left: 00:01:19") << "seconds are cut, not rounded";
}

// Each row opens its own level, so no item, watched count or panel state leaks from one case into
// the next.
TEST(ChallengeLevelTest, TheTimeOutPanelOffersAnItemWhileThereAreSomeElseAVideoWhileVideosAreLeft) {
    struct Case {
        int items;
        int watched;
        const char* number;  // the button's number; nullptr: the button is gone
        bool video;
        float inset;
    };
    const Case cases[] = {
        {2, 0, "2", false, 0.0f},
        {1, 3, "1", false, 0.0f},  // items come first, whatever the videos
        {0, 0, "3", true, game::UIManager::VideoLabelInset},
        {0, 2, "1", true, game::UIManager::VideoLabelInset},
        {0, 3, nullptr, true, game::UIManager::VideoLabelInset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, " << c.watched << " videos watched");
        ChallengeLevel world;
        world.OpenChallenge(0, 5, c.items);
        // The count is set before the time runs out, because the panel reads it when it opens. The
        // button then shows 3 minus the videos watched: 0 watched gives 3, 2 watched gives 1, and
        // 3 watched removes the button.
        world.ui().watchedTime = c.watched;
        world.StepSeconds(ChallengeLevel::CountInSeconds + 0.1);
        world.RunOut();
        game::UIManager& ui = world.ui();
        ASSERT_TRUE(world.Shown(ui.failChallengePanel));
        EXPECT_EQ(ui.imageVideo->activeSelf(), c.video);
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(*ui.textAddTime).offsetMin().x, c.inset);
        EXPECT_EQ(world.Shown(ui.watchAddTime), c.number != nullptr);
        // The add-time button and this node exclude each other: one of them is shown in each row,
        // so the panel is never left without a way on.
        EXPECT_EQ(world.Shown(ui.hideGiveUp), c.number == nullptr);
        // The row without a button has a null number, which must not reach the text comparison.
        if (c.number != nullptr) {
            EXPECT_EQ(ui.watchedTimeLeft->text, c.number);
        }
        EXPECT_TRUE(world.log().Contains("DONEFalse"));
    }
}

// The level starts with 10 seconds and two items. Each purchase has to close the panel, use up one
// item and leave about 30 seconds on the clock, however long the panel stood open.
TEST(ChallengeLevelTest, TwoItemsBuyTwoTimeOutsAndTheThirdAsksForAVideo) {
    ChallengeLevel world;
    world.OpenChallenge(0, 10, 2);
    world.StepSeconds(ChallengeLevel::CountInSeconds + 0.1);
    for (int bought = 1; bought <= 2; ++bought) {
        SCOPED_TRACE(bought);
        world.RunOut();
        ASSERT_TRUE(world.Shown(world.ui().failChallengePanel));
        world.StepSeconds(60.0);  // thinking it over on the panel
        world.Play("tap AddTime\n");
        EXPECT_FALSE(world.Shown(world.ui().failChallengePanel));
        // Buying takes the item at the tap: 1 is left after the first round and 0 after the
        // second.
        EXPECT_EQ(world.Timers(), 2 - bought);
        world.StepSeconds(0.3);
        EXPECT_TRUE(world.TimeLeft() == "Time Left: 00:00:29" || world.TimeLeft() == "Time Left: 00:00:30")
            << "time on the panel is not charged: " << world.TimeLeft();
    }
    EXPECT_EQ(world.ui().watchedTime, 0) << "items are no videos";
    // With no items left, the third time-out falls back to videos. The full 3 are still on offer,
    // since the two purchases above did not touch the watched count.
    world.RunOut();
    EXPECT_TRUE(world.Shown(world.ui().imageVideo));
    EXPECT_EQ(world.ui().watchedTimeLeft->text, "3");
}

// With no items from the start, each time-out goes straight to the video offer. The count of
// watched videos lasts through the level, which is what ends the offers.
TEST(ChallengeLevelTest, VideosBuyTimeUpToThreeTimesThenOnlyGivingUpIsLeft) {
    ChallengeLevel world;
    world.OpenChallenge(0, 5, 0);
    world.StepSeconds(ChallengeLevel::CountInSeconds + 0.1);
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        world.RunOut();
        // The number is read before this round's video, so it goes 3, 2, 1 while the loop counter
        // goes 1, 2, 3.
        EXPECT_EQ(world.ui().watchedTimeLeft->text, std::to_string(4 - watched));
        world.Play("tap AddTime\n");
        world.WatchVideo();
        EXPECT_FALSE(world.Shown(world.ui().failChallengePanel));
        EXPECT_EQ(world.ui().watchedTime, watched);
        world.StepSeconds(4.0);  // the next video loads
    }
    // This is the fourth time-out, with three videos watched, so the panel can no longer sell time
    // and giving up leads to the menu.
    world.RunOut();
    EXPECT_FALSE(world.Shown(world.ui().watchAddTime));
    EXPECT_TRUE(world.HasButton("GiveUp"));
    world.Play("tap GiveUp\n");
    world.StepSeconds(0.5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Menu");
}

TEST(ChallengeLevelTest, ACancelledVideoGrantsNothingAndTheNoticeSaysWhenNoneIsReady) {
    ChallengeLevel world;
    world.OpenChallenge(0, 5, 0);
    world.StepSeconds(ChallengeLevel::CountInSeconds + 0.1);
    world.RunOut();
    world.Play("tap AddTime\n");
    world.StepSeconds(1.0);
    // Closing after one second ends the video early. The panel must stay open and the count must
    // stay at 0, or a player could gain time without watching.
    world.Play("tap Close\n");  // before the video's end
    EXPECT_TRUE(world.Shown(world.ui().failChallengePanel));
    EXPECT_EQ(world.ui().watchedTime, 0);

    // The new setting touches only later loads. The video already on its way can still be shown,
    // so one more has to be used up before the network has none ready and the notice appears.
    dynamic_cast<engine::SimulatedAdNetwork&>(*engine::Engine::Current().sdk().ads).SetFill(engine::AdFill::NoFill);
    world.Play("tap AddTime\n");  // the video that was loading meanwhile is shown and closed
    world.StepSeconds(0.5);
    world.Play("tap Close\n");
    world.Play("tap AddTime\n");
    EXPECT_TRUE(game::AniNoti::Instance()->IsToastShown());
    EXPECT_EQ(game::AniNoti::Instance()->text->text, game::AniNoti::CheckInternetText);
    EXPECT_TRUE(world.Shown(world.ui().failChallengePanel));
}

TEST(ChallengeLevelTest, AFinishedChallengeHidesTheClockAndEndsOnTheCompletePanel) {
    ChallengeLevel world;
    world.OpenChallenge(2, 0, 3);
    world.StepSeconds(ChallengeLevel::CountInSeconds + 0.1);
    // Placing both parts finishes the building, and that alone hides the clock. The complete panel
    // comes later, after the lighting step below.
    world.Play("drag-part 1\ndrag-part 2\n");
    EXPECT_FALSE(world.ui().countdownText->node().activeInHierarchy());
    world.LightUpForFree();
    EXPECT_TRUE(world.Shown(world.ui().completeChallengePanel));
    EXPECT_FALSE(world.ui().reward->node().activeInHierarchy()) << "a challenge pays no end-of-level reward";
}

}  // namespace
