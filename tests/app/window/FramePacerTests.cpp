/*
 * Drives the frame pacer with a hand-moved clock, so no real time passes. FakeTime gives the pacer
 * two callbacks: one reads the clock, the other records a wait and jumps the clock to its end.
 * Each test makes a first call to set the starting point, adds the game's work to the clock, and
 * checks the seconds the next call returns.
 */
#include "app/window/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = app::FramePacer::Clock;
using std::chrono::milliseconds;

/// A clock that moves only when the pacer waits or the test says the game worked.
struct FakeTime {
    Clock::time_point now{};
    std::vector<milliseconds> waits;
    // Both callbacks point back at this object, so it must outlive the pacer and must not be moved
    // or copied meanwhile.
    app::FramePacer Pacer() {
        return app::FramePacer([this] { return now; },
                               [this](Clock::time_point until) {
                                   waits.push_back(std::chrono::duration_cast<milliseconds>(until - now));
                                   now = until;
                               });
    }
};

TEST(FramePacerTest, WaitsOutTheRestOfEachFrameUnlessTheDisplayHoldsThePace) {
    struct Row {
        const char* name;
        int target;
        bool synced;
        int workMs;           // what each frame takes
        double deltaSeconds;  // what the game is told
        bool waits;
    };
    const Row rows[] = {
        {"default pace", -1, false, 5, 1.0 / 60, true},
        {"thirty a second", 30, false, 5, 1.0 / 30, true},
        {"thirty on a synced display", 30, true, 5, 1.0 / 30, true},
        {"synced display at sixty", 60, true, 5, 0.005, false},
        {"slow frames are not waited for", 60, false, 40, 0.040, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTime time;
        app::FramePacer pacer = time.Pacer();
        EXPECT_EQ(pacer.NextFrame(row.target, row.synced), 0.0);
        for (int frame = 0; frame < 3; ++frame) {
            // At the default pace, 5 ms of work leaves about 11.7 ms to wait, which makes up the
            // 1/60 s.
            time.now += milliseconds(row.workMs);
            EXPECT_NEAR(pacer.NextFrame(row.target, row.synced), row.deltaSeconds, 1e-3);
        }
        EXPECT_EQ(!time.waits.empty(), row.waits);
    }
}

TEST(FramePacerTest, ALongStopCountsAsAQuarterSecondAndThePaceStartsAfresh) {
    FakeTime time;
    app::FramePacer pacer = time.Pacer();
    pacer.NextFrame(60, false);
    time.now += std::chrono::seconds(5);
    EXPECT_EQ(pacer.NextFrame(60, false), app::FramePacer::LongestFrameSeconds);
    // Working off the lost seconds would give 1 ms here; a fresh pace waits out the other 15.7 ms
    // or so.
    time.now += milliseconds(1);
    EXPECT_NEAR(pacer.NextFrame(60, false), 1.0 / 60, 1e-3) << "no burst of frames to catch up";
}

}  // namespace
