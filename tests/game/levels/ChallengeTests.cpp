/*
 * Tests the challenge clock in two layers: a Countdown on its own, then a Challenge that counts
 * in, starts its countdown and writes the time left to a label. The fixture's scene holds just a
 * UIManager with its two labels, so the tests read texts and active flags straight from them. Time
 * is simulated, and StepSeconds moves it on while running frames. A challenge does nothing visible
 * until Init gives it its time.
 */
#include "game/levels/Challenge.h"

#include "engine/ui/Text.h"
#include "game/core/MyEvent.h"
#include "game/levels/Countdown.h"
#include "game/levels/UIManager.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::TimeSpan;

class ChallengeTest : public testing::Test {
protected:
    ChallengeTest() {
        engine::SceneManager::Register("Level", [this](engine::Scene& scene) {
            engine::Node& interface = scene.CreateNode("UIManager");
            game::UIManager& ui = interface.AddComponent<game::UIManager>();
            engine::Node& group = interface.CreateChild("CountIn");
            // Both label nodes start inactive, so a test that finds one active knows the challenge
            // turned it on.
            group.SetActive(false);
            countIn = &group.CreateChild("Label").AddComponent<engine::Text>();
            engine::Node& timeLeftNode = interface.CreateChild("TimeLeft");
            timeLeftNode.SetActive(false);
            timeLeft = &timeLeftNode.AddComponent<engine::Text>();
            ui.startedChallengeText = countIn;
            ui.countdownText = timeLeft;
        });
        engine::SceneManager::LoadScene("Level");
        world.Step();
    }

    testing_support::GameWorld world;
    engine::Handle<engine::Text> countIn;
    engine::Handle<engine::Text> timeLeft;
};

TEST_F(ChallengeTest, CountdownRunsOnTheWallClockAndGivesPausesBack) {
    game::Countdown& clock = game::Countdown::Create(TimeSpan(0, 0, 10), /*playNow*/ true, /*autoKill*/ true);
    // The handle turns false once the countdown is destroyed. The plain reference would dangle by
    // then, so the last checks go through the handle.
    const engine::Handle<game::Countdown> alive(clock);
    int expired = 0;
    clock.OnComplete.Add(&expired, [&expired] { ++expired; });
    world.StepSeconds(4.0);
    clock.Pause();
    // Only the clock moves here and no frame runs, as when the game is suspended. Resume has to
    // shift the end by the whole hour to keep the 6 seconds left.
    world.clock().AdvanceSeconds(3600.0);  // an hour away from the game
    clock.Resume();
    EXPECT_NEAR(clock.GetTimeLeft().totalSeconds(), 6.0, 0.05) << "the pause is not charged";
    // Adding 30 to the remaining 6 gives 36 seconds. After 35 more the clock is still running, and
    // the next 1.1 take it past zero, so it expires once.
    clock.AddTime(TimeSpan(0, 0, 30));
    world.StepSeconds(35.0);
    EXPECT_EQ(expired, 0);
    world.StepSeconds(1.1);
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(alive) << "a self-removing clock goes at the end of the frame it ran out in";
    world.Step(2);
    EXPECT_EQ(engine::SceneManager::FindNode("CountDown"), nullptr) << "a self-removing clock is gone";
}

TEST_F(ChallengeTest, CountsInThenShowsTheTimeLeftAndReportsTheTimeOut) {
    game::Challenge& challenge = game::Challenge::Create();
    EXPECT_TRUE(world.log().Contains("Create Challenge"));
    challenge.Init(TimeSpan(0, 1, 30));
    world.Step();
    EXPECT_TRUE(countIn->node().parent()->activeSelf());
    EXPECT_EQ(countIn->text, "3");
    world.StepSeconds(2.05);
    EXPECT_EQ(countIn->text, "1");
    EXPECT_FALSE(challenge.countdown->isPlay) << "the clock waits for the count-in";
    world.StepSeconds(2.0);
    EXPECT_FALSE(countIn->node().parent()->activeSelf());
    EXPECT_TRUE(challenge.countdown->isPlay);
    ASSERT_TRUE(timeLeft->node().activeSelf());
    EXPECT_TRUE(timeLeft->text == "Time Left: 00:01:30" || timeLeft->text == "Time Left: 00:01:29") << timeLeft->text;

    // One second more than the full 90, so the clock has surely run out, whatever fraction was
    // used before.
    world.StepSeconds(91.0);
    EXPECT_TRUE(world.log().Contains("DONEFalse"));
    EXPECT_FALSE(challenge.isStart) << "the time-left refresh stops";

    game::MyEvent::OnEvent(game::MyEventType::OnCompleteAllPart);
    EXPECT_FALSE(timeLeft->node().activeSelf()) << "a finished building hides the clock";
}

}  // namespace
