/*
 * Checks engine time, pause and the injected wall clock by driving a TestWorld frame by frame.
 * Time values are static engine state, so each test builds its own world first and reads them
 * after the frames it ran. The pause test follows one component's calls in order, and the clock
 * test fixes start instant and zone.
 */
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Keeps the calls in order, so a repeated or early call fails the comparison as surely as a lost
// one.
class PauseListener : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    void OnApplicationQuit() override { quit = true; }
    std::vector<bool> calls;
    bool quit = false;
};

TEST(TimeTest, DeltaIsClampedThenScaledAndCountsFromFrameOne) {
    testing_support::TestWorld world;
    world.Frame(0.1);
    EXPECT_EQ(engine::Time::frameCount(), 1u);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.1f);

    engine::Time::SetTimeScale(0.5f);
    world.Frame(2.0);  // a long trip to the background
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 2.0f);
    // The 2.0 second frame is cut to 1/3 and then scaled by 0.5, giving 1/6. Scaled time therefore
    // reaches 0.1 + 1/6, while unscaled time counts the full 2.1.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), (1.0f / 3.0f) * 0.5f);
    EXPECT_NEAR(engine::Time::time(), 0.1 + 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledTime(), 2.1, 1e-6);

    // A negative scale is refused with an error in the log, and the earlier 0.5 stays.
    engine::Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Time scale must be zero or more"));
}

TEST(TimeTest, PauseReachesComponentsAtOnceAndResumeAtTheNextFrame) {
    testing_support::TestWorld world;
    PauseListener& listener = engine::Node::Create("Listener").AddComponent<PauseListener>();
    EXPECT_THAT(listener.calls, testing::ElementsAre(false)) << "every new component hears it is not paused";
    world.Step();
    world.engine().SetPaused(true);
    EXPECT_THAT(listener.calls, testing::ElementsAre(false, true));
    world.engine().SetPaused(false);
    EXPECT_THAT(listener.calls, testing::ElementsAre(false, true));
    world.Step();
    EXPECT_THAT(listener.calls, testing::ElementsAre(false, true, false));
    world.engine().Quit();
    EXPECT_TRUE(listener.quit);
}

TEST(TimeTest, WallClockAndZoneAreInjected) {
    // 2026-12-31 23:59 in Tokyo is 14:59 UTC.
    const engine::UnixMicros instant = engine::UnixSecondsFromCivil(2026, 12, 31, 14, 59) * 1'000'000;
    testing_support::TestWorld world{{.startUtc = instant, .zone = engine::TimeZone("Asia/Tokyo")}};
    EXPECT_EQ(engine::Application::NowUtc(), instant);
    const engine::ZoneOffset offset = engine::Application::localZone().OffsetAt(instant / 1'000'000);
    EXPECT_EQ(offset.seconds, 9 * 3600);
    // Sixty steps add up to one second on the fixed clock.
    world.Step(60);
    EXPECT_EQ(engine::Application::NowUtc(), instant + 1'000'000) << "the fixed clock moves with the frames";
    EXPECT_EQ(engine::TimeZone("America/New_York").OffsetAt(engine::UnixSecondsFromCivil(2024, 7, 4, 16)).seconds,
              -4 * 3600);
}

}  // namespace
