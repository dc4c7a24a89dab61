/*
 * Tests the countdowns that run a callback after a stretch of scaled game time. A cooldown is
 * created with a length, a callback and an id, and is advanced once per frame; the manager keeps
 * the objects and finds a running one by its id. The tests cover time scale, killing by id,
 * starting new cooldowns from inside a callback and a change of scene. Several expectations depend
 * on the order in which one frame's pass visits the cooldowns.
 */
#include "game/rewards/Cooldown.h"

#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/rewards/CooldownManager.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Quarter-second frames keep the countdown's sums exact.
constexpr double FrameSeconds = 0.25;

class CooldownTest : public testing::Test {
protected:
    // Two empty scenes are enough: Level is where each test starts, and Menu is there for the test
    // that changes scene.
    CooldownTest() {
        engine::SceneManager::Register("Level", [](engine::Scene&) {});
        engine::SceneManager::Register("Menu", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
        world.Step();
    }
    testing_support::GameWorld world{{.frameSeconds = FrameSeconds}};
    std::vector<std::string> calls;
};

TEST_F(CooldownTest, RunsOutAfterItsFrameTimeAndCallsBackOnce) {
    struct Row {
        float seconds;
        float timeScale;
        int framesBefore;  // frames that leave it running; the next one ends it
    };
    // At half speed a frame counts 0.125 s, so seven frames leave 0.125 s of the one second and
    // the eighth ends it. The 0.1 s row is shorter than a frame and ends on the first one. The
    // zero row shows that even an empty cooldown waits for a frame and does not call back from
    // Create.
    for (const Row& r : {Row{1.0f, 1.0f, 3}, Row{1.0f, 0.5f, 7}, Row{0.1f, 1.0f, 0}, Row{0.0f, 1.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << r.seconds << " s at time scale " << r.timeScale);
        engine::Time::SetTimeScale(r.timeScale);
        world.Step();  // the scale counts from the next frame
        int fired = 0;
        game::Cooldown* cooldown = game::Cooldown::Create(
            r.seconds, [&fired] { ++fired; }, "Row");
        ASSERT_NE(cooldown, nullptr);
        world.Step(r.framesBefore);
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(cooldown->IsDone());
        EXPECT_FLOAT_EQ(cooldown->GetRemaining(),
                        r.seconds - static_cast<float>(r.framesBefore * FrameSeconds * r.timeScale));
        world.Step();
        EXPECT_EQ(fired, 1);
        EXPECT_TRUE(cooldown->IsDone());
        EXPECT_LE(cooldown->GetRemaining(), 0.0f);
        world.Step(4);
        EXPECT_EQ(fired, 1) << "a finished cooldown is not counted again";
    }
}

TEST_F(CooldownTest, NothingCountsWhileTimeIsStopped) {
    int fired = 0;
    engine::Time::SetTimeScale(0);
    world.Step();
    game::Cooldown* cooldown = game::Cooldown::Create(
        0.5f, [&fired] { ++fired; }, "CD");
    world.Step(20);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(cooldown->GetRemaining(), 0.5f);
    engine::Time::SetTimeScale(1);
    // One frame more than the two that 0.5 s needs, because a new scale counts from the next
    // frame.
    world.Step(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(CooldownTest, KillStopsOnlyTheFirstRunningOneWithThatIdAndNeverCallsIt) {
    game::Cooldown* first = game::Cooldown::Create(
        1.0f, [this] { calls.push_back("first"); }, "CD");
    game::Cooldown* second = game::Cooldown::Create(
        1.0f, [this] { calls.push_back("second"); }, "CD");
    game::Cooldown::Create(
        1.0f, [this] { calls.push_back("other"); }, "Other");
    // Two cooldowns share this id, and the one created first is stopped. Killing sets its
    // remaining time to zero and marks it done without running the callback.
    game::Cooldown::Kill("CD");
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(first->GetRemaining(), 0.0f);
    EXPECT_FALSE(second->IsDone());
    game::Cooldown::Kill("Missing");  // nothing runs under that id
    world.Step(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "other"}));
    game::Cooldown::Kill("CD");  // all done now: nothing happens
    EXPECT_EQ(game::CooldownManager::Instance()->runningCount(), 0u);
}

TEST_F(CooldownTest, ACallbackMayStartTheSameIdAgainAndItKeepsRunning) {
    // The interstitial pacing pattern: when one runs out, the next one is started from its callback.
    int rounds = 0;
    // Held in a named std::function so that the lambda can pass itself on; the round counter ends
    // the chain after the third call.
    std::function<void()> again = [&] {
        if (++rounds < 3) game::Cooldown::Create(1.0f, again, "CD");
    };
    game::Cooldown::Create(0.5f, again, "CD");
    world.Step(2);
    EXPECT_EQ(rounds, 1);
    const game::Cooldown* restarted = game::CooldownManager::Instance()->FindRunning("CD");
    ASSERT_NE(restarted, nullptr) << "the restarted one runs";
    EXPECT_FLOAT_EQ(restarted->GetRemaining(), 0.75f) << "started in the pass, counted in the same pass";
    world.Step(3);
    EXPECT_EQ(rounds, 2);
    world.Step(4);
    EXPECT_EQ(rounds, 3);
    // For one object to serve all three rounds, it must already count as done when its callback
    // runs, so that Create can take it again.
    EXPECT_EQ(game::CooldownManager::Instance()->container.size(), 1u) << "the finished cooldown is reused each time";
}

TEST_F(CooldownTest, OneStartedDuringTheFramesPassIsCountedInThatPass) {
    // In the single frame stepped below, Outer runs out and its callback adds Inner behind Later
    // and kills Later before its turn. The same pass then reaches Inner, whose 0.1 s is less than
    // the frame.
    game::Cooldown::Create(
        0.25f,
        [this] {
            calls.push_back("outer");
            game::Cooldown::Create(
                0.1f, [this] { calls.push_back("inner"); }, "Inner");
            game::Cooldown::Kill("Later");
        },
        "Outer");
    game::Cooldown::Create(
        5.0f, [this] { calls.push_back("later"); }, "Later");
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
    // Thirty frames are 7.5 s, beyond the 5 s Later would have needed.
    world.Step(30);
    EXPECT_EQ(calls.size(), 2u) << "the one killed from a callback stays quiet";
}

TEST_F(CooldownTest, CountingGoesOnAcrossSceneLoads) {
    int fired = 0;
    game::Cooldown::Create(
        1.0f, [&fired] { ++fired; }, "CD");
    // Two frames in Level and two in Menu make up the one second, so the callback comes only if
    // the time counted before the load is kept.
    world.Step(2);
    engine::SceneManager::LoadScene("Menu");
    world.Step(2);
    EXPECT_EQ(fired, 1);
}

}  // namespace
