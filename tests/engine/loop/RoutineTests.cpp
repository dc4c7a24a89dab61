/*
 * Checks when coroutines started on a component begin, resume and stop. StartRoutine runs the body
 * at once up to its first wait; from then on Step carries it forward, in the routine pass between
 * updates and late updates or at the end of the frame. A Waiter writes frame numbers into a
 * journal or counts ticks, and the tests compare these with the frames played since the start. The
 * worlds must keep their fixed frame time of 0.1 s, because the expected numbers for timed waits
 * are worked out from it.
 */
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

/// Writes "<frame>.update" and "<frame>.late" so a routine's entries show the phase it resumed in.
class Waiter : public engine::Component {
public:
    explicit Waiter(Journal& j) : journal(&j) {}
    void OnUpdate() override {
        if (markPhases) Mark("update");
    }
    void OnLateUpdate() override {
        if (markPhases) Mark("late");
    }
    void Mark(const std::string& what) { journal->push_back(std::to_string(engine::Time::frameCount()) + "." + what); }

    engine::Routine Seconds(float s) {
        Mark("begin");
        co_await engine::Seconds{s};
        Mark("resumed");
    }
    engine::Routine Frame() {
        Mark("begin");
        co_await engine::NextFrame{};
        Mark("resumed");
    }
    engine::Routine EndOfFrames(int count) {
        Mark("begin");
        for (int i = 0; i < count; ++i) {
            co_await engine::EndOfFrame{};
            Mark("eof");
        }
    }
    engine::Routine UntilFlag() {
        Mark("begin");
        // The condition captures this, so the Waiter has to live as long as the routine waits.
        co_await engine::Until{[this] { return flag; }};
        Mark("resumed");
    }
    engine::Routine Forever() {
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
    engine::Routine Failing() {
        co_await engine::NextFrame{};
        // Thrown after a wait, so it surfaces in the routine pass and not inside the call to
        // StartRoutine.
        throw std::runtime_error("routine broke");
    }

    Journal* journal;
    bool markPhases = true;
    bool flag = false;
    int ticks = 0;
};

class RoutineTest : public testing::Test {
protected:
    Waiter& MakeWaiter() {
        engine::Node& node = engine::Node::Create("Waiter");
        Waiter& waiter = node.AddComponent<Waiter>(journal);
        return waiter;
    }
    testing_support::TestWorld world{{.frameSeconds = 0.1}};
    Journal journal;
};

TEST_F(RoutineTest, WaitsResumeInTheRoutinePassOfTheRightFrame) {
    world.Step();  // frame 1: the waiter starts
    Waiter& waiter = MakeWaiter();
    world.Step();  // frame 2
    journal.clear();
    // Called between frames, so begin is written while the count is still 2.
    waiter.StartRoutine(waiter.Frame());
    world.Step();  // frame 3
    EXPECT_THAT(journal, ElementsAre("2.begin", "3.update", "3.resumed", "3.late"))
        << "next frame resumes after the updates and before the late updates";
}

TEST_F(RoutineTest, SecondsFollowTheTimeScale) {
    struct Row {
        float scale;
        float seconds;
        int framesUntilResume;  // frames of 0.1 s after the start frame; -1: never within 30 frames
    };
    // Scaled time has to add up to the wait: at scale 0.5 a frame counts 0.05 s, so 0.3 s takes 6
    // frames. A wait of 0 still costs one frame, and at scale 0 the time stands still, so 30
    // frames bring no resume.
    for (const Row& row : {Row{1.0f, 0.3f, 3}, Row{0.5f, 0.3f, 6}, Row{1.0f, 0.0f, 1}, Row{0.0f, 0.1f, -1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << row.scale << ", wait " << row.seconds);
        testing_support::TestWorld local{{.frameSeconds = 0.1}};
        Journal lines;
        Waiter& waiter = engine::Node::Create("W").AddComponent<Waiter>(lines);
        waiter.markPhases = false;
        engine::Time::SetTimeScale(row.scale);
        local.Step();
        const uint64_t startFrame = engine::Time::frameCount();
        waiter.StartRoutine(waiter.Seconds(row.seconds));
        local.Step(30);
        if (row.framesUntilResume < 0) {
            EXPECT_THAT(lines, ElementsAre(std::to_string(startFrame) + ".begin"));
        } else {
            EXPECT_THAT(lines, ElementsAre(std::to_string(startFrame) + ".begin",
                                           std::to_string(startFrame + row.framesUntilResume) + ".resumed"));
        }
    }
}

TEST_F(RoutineTest, EndOfFrameSpansTheCurrentFrameAndTheNextOnes) {
    Waiter& waiter = MakeWaiter();
    world.Step();
    journal.clear();
    waiter.markPhases = false;
    waiter.StartRoutine(waiter.EndOfFrames(3));
    world.Step(3);
    EXPECT_THAT(journal, ElementsAre("1.begin", "2.eof", "3.eof", "4.eof"))
        << "begun between frames, the first wait ends with the next frame";

    struct LateStarter : engine::Component {
        void OnLateUpdate() override {
            // The routine belongs to this component but writes into the journal of owner. Begun in
            // the late update of frame 5, it still catches the end of that same frame, so its
            // three waits end in frames 5 to 7. The flag keeps later frames from starting another.
            if (!started) StartRoutine(owner->EndOfFrames(3));
            started = true;
        }
        Waiter* owner = nullptr;
        bool started = false;
    };
    journal.clear();
    LateStarter& starter = waiter.node().AddComponent<LateStarter>();
    starter.owner = &waiter;
    world.Step(3);
    EXPECT_THAT(journal, ElementsAre("5.begin", "5.eof", "6.eof", "7.eof"));
}

TEST_F(RoutineTest, UntilIsFirstCheckedInTheNextFrame) {
    Waiter& waiter = MakeWaiter();
    world.Step();
    waiter.markPhases = false;
    journal.clear();
    waiter.flag = true;
    // The flag is already true, yet the routine stops at its wait; the condition is looked at only
    // in the next frame.
    waiter.StartRoutine(waiter.UntilFlag());
    EXPECT_THAT(journal, ElementsAre("1.begin"));
    world.Step();
    EXPECT_THAT(journal, ElementsAre("1.begin", "2.resumed"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodButDisablingDoesNot) {
    Waiter& waiter = MakeWaiter();
    waiter.markPhases = false;
    world.Step();
    engine::RoutineHandle routine = waiter.StartRoutine(waiter.Forever());
    world.Step(2);
    EXPECT_EQ(waiter.ticks, 2);

    waiter.SetEnabled(false);
    world.Step(2);
    EXPECT_EQ(waiter.ticks, 4) << "the enabled flag does not pause routines";

    // Unlike disabling, this ends the routine at once, before another Step, so the handle already
    // reads as not running.
    waiter.node().SetActive(false);
    EXPECT_FALSE(routine.isRunning());
    waiter.node().SetActive(true);
    world.Step(2);
    EXPECT_EQ(waiter.ticks, 4) << "re-activation does not resume a stopped routine";
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeFailsAndStopAllEndsOwnRoutines) {
    Waiter& waiter = MakeWaiter();
    waiter.markPhases = false;
    waiter.node().SetActive(false);
    // The refused start gives a handle that tests as false and an error in the log.
    EXPECT_FALSE(waiter.StartRoutine(waiter.Forever()));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "StartRoutine: 'Waiter' on node 'Waiter'"));

    waiter.node().SetActive(true);
    engine::RoutineHandle first = waiter.StartRoutine(waiter.Forever());
    engine::RoutineHandle second = waiter.StartRoutine(waiter.Forever());
    world.Step();
    waiter.StopRoutine(first);
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(second.isRunning());
    waiter.StopAllRoutines();
    EXPECT_FALSE(second.isRunning());
    EXPECT_EQ(world.engine().routines().runningCount(), 0u);
}

// Both routines are resumed in the same frame; the exception ends its own and is logged, and the
// other goes on. After the destroy pass only the handle is used, because the waiter is gone.
TEST_F(RoutineTest, DestroyStopsRoutinesAndAFailureEndsOnlyThatRoutine) {
    Waiter& waiter = MakeWaiter();
    waiter.markPhases = false;
    world.Step();
    engine::RoutineHandle failing = waiter.StartRoutine(waiter.Failing());
    engine::RoutineHandle forever = waiter.StartRoutine(waiter.Forever());
    world.Step();
    EXPECT_FALSE(failing.isRunning());
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Exception in a routine of Waiter on node 'Waiter': routine broke"));
    EXPECT_TRUE(forever.isRunning());

    waiter.node().Destroy();
    EXPECT_TRUE(forever.isRunning()) << "destruction waits for the destroy pass";
    world.Step();
    EXPECT_FALSE(forever.isRunning());
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesAfterItEnds) {
    Waiter& waiter = MakeWaiter();
    waiter.markPhases = false;
    world.Step();
    journal.clear();
    struct Chain {
        // A static function with a parameter rather than a capturing lambda: a coroutine keeps its
        // parameters, but not the captures of a lambda that has gone out of scope. The waiter
        // behind the reference must still outlive the routine.
        static engine::Routine Run(Waiter& w) {
            engine::RoutineHandle inner = w.StartRoutine(w.Seconds(0.2f));
            co_await inner;
            w.Mark("after");
        }
    };
    waiter.StartRoutine(Chain::Run(waiter));
    world.Step(4);
    // A wait of 0.2 s begun in frame 1 ends in frame 3, and the outer routine does not have to
    // wait for frame 4.
    EXPECT_THAT(journal, ElementsAre("1.begin", "3.resumed", "3.after")) << "in the same pass, right after it";
}

}  // namespace
