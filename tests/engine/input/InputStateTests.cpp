/*
 * Checks what per-frame code reads from InputState when presses, moves and releases reach it
 * between frames. A test reports events directly, or queues them on the scripted input, then calls
 * Step, which turns them into the state of one frame: down, held and up flags, touch phases and
 * the primary pointer. The rule running through the tests is that a press or release must not get
 * lost, so events that cannot share a frame are spread over the next ones.
 */
#include "engine/input/Input.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::InputState;
using engine::Key;
using engine::MouseButton;
using engine::TouchPhase;
using engine::Vec2;

class InputStateTest : public testing::Test {
protected:
    testing_support::TestWorld world;
    InputState& input = world.engine().input();
};

// What per-frame code sees of one press channel.
struct Seen {
    bool down, held, up;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets a failed comparison print the three flags instead of raw bytes; GoogleTest finds it because
// it stands in the same namespace as Seen.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

// A press and release reported together would cancel out if only the state at the frame were read.
// So the release is kept back: the first frame shows down and held, the second only up, the third
// nothing.
TEST_F(InputStateTest, PressAndReleaseBetweenTwoFramesAreSeenDownThenUp) {
    struct Row {
        std::string name;
        std::function<void(InputState&)> report;  // a press and its release, before one frame
        std::function<Seen(const InputState&)> read;
    };
    const Row rows[] = {
        {"touch",
         [](InputState& in) {
             in.PressTouch(3, {10, 10});
             in.MoveTouch(3, {12, 10});
             in.ReleaseTouch(3, {12, 10});
         },
         [](const InputState& in) {
             return Seen{in.pointerDown(), in.pointerHeld(), in.pointerUp()};
         }},
        {"left mouse button",
         [](InputState& in) {
             in.PressMouse(MouseButton::Left, {10, 10});
             in.ReleaseMouse(MouseButton::Left, {10, 10});
         },
         [](const InputState& in) {
             return Seen{in.pointerDown(), in.pointerHeld(), in.pointerUp()};
         }},
        {"escape key",
         [](InputState& in) {
             in.PressKey(Key::Escape);
             in.ReleaseKey(Key::Escape);
         },
         [](const InputState& in) {
             return Seen{in.keyDown(Key::Escape), in.keyHeld(Key::Escape), in.keyUp(Key::Escape)};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::TestWorld fresh;
        InputState& in = fresh.engine().input();
        row.report(in);
        fresh.Step();
        EXPECT_EQ(row.read(in), (Seen{true, true, false}));
        fresh.Step();
        EXPECT_EQ(row.read(in), (Seen{false, false, true}));
        fresh.Step();
        EXPECT_EQ(row.read(in), (Seen{false, false, false}));
    }
}

// A delta spans from the position shown in the previous frame to the latest one, whatever the
// number of moves between: from (14, 10) over (15, 20) to (16, 30) it is (2, 20). The release
// position counts too, so the last frame goes from x 16 to 20 and has a delta of (4, 0).
TEST_F(InputStateTest, TouchPhasesDeltasAndEndedTouchListedInItsLastFrame) {
    input.PressTouch(0, {10, 10});
    input.MoveTouch(0, {14, 10});  // moves in the press frame do not make a delta
    world.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).delta, Vec2(0, 0));
    EXPECT_EQ(input.GetTouch(0).position, Vec2(14, 10));

    input.MoveTouch(0, {15, 20});
    input.MoveTouch(0, {16, 30});
    world.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).delta, Vec2(2, 20));

    world.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).delta, Vec2(0, 0));

    input.ReleaseTouch(0, {20, 30});
    world.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).delta, Vec2(4, 0));

    world.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputStateTest, ReleaseAndNewPressOfOneIdBetweenFramesAreBothSeen) {
    input.PressTouch(0, {10, 10});
    input.PressMouse(MouseButton::Left, {50, 50});
    world.Step(2);

    // A quick second tap: the platform reports the lift and the next press before the frame.
    input.ReleaseTouch(0, {10, 10});
    input.PressTouch(0, {30, 30});
    input.MoveTouch(0, {31, 30});
    input.ReleaseMouse(MouseButton::Left, {50, 50});
    input.PressMouse(MouseButton::Left, {60, 60});
    world.Step();
    // This frame has room for the lift alone. The new press waits for the next frame and takes its
    // later move along, so it begins at (31, 30) rather than (30, 30).
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 10));
    EXPECT_TRUE(input.mouseUp(MouseButton::Left));
    EXPECT_FALSE(input.mouseDown(MouseButton::Left));

    world.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(31, 30));
    EXPECT_TRUE(input.mouseDown(MouseButton::Left));
    EXPECT_FALSE(input.mouseUp(MouseButton::Left));
    EXPECT_EQ(input.mousePosition(), Vec2(60, 60));
}

TEST_F(InputStateTest, PrimaryPointerIsTheFirstTouchDownUntilItEnds) {
    engine::ScriptedInput& touch = world.Touch();
    // These steps take one frame each: press 4, the wait, press 7, move 7, release 4.
    touch.Press(4, {100, 100}).WaitFrames(1).Press(7, {300, 300}).MoveTo(7, {310, 300}).Release(4);
    world.Step();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.primaryPointerId(), 4);

    world.Step(3);  // the second finger goes down and moves: the pointer stays with the first
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 100));

    world.Step();  // the first lifts while the second stays down
    EXPECT_TRUE(input.pointerUp());
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 100));

    world.Step();  // no primary pointer until every finger is up, even with a finger down
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.primaryPointerId(), -1);
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 100));

    touch.Release(7).Press(2, {50, 60});
    world.Step();
    // Finger 7 never was the primary pointer, so its lift raises no pointerUp.
    EXPECT_FALSE(input.pointerUp());
    world.Step();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.primaryPointerId(), 2);
    EXPECT_EQ(input.pointerPosition(), Vec2(50, 60));
}

// The two touches have different ids, yet the pointer does not go up and down in one frame: the
// first frame shows the lift at (12, 10), and touch 1 becomes the pointer a frame later.
TEST_F(InputStateTest, NewPrimaryTouchWaitsForTheFrameAfterThePreviousOneLifted) {
    input.PressTouch(0, {10, 10});
    world.Step();
    input.ReleaseTouch(0, {12, 10});
    input.PressTouch(1, {80, 80});
    world.Step();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), Vec2(12, 10));

    world.Step();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.primaryPointerId(), 1);
    EXPECT_EQ(input.pointerPosition(), Vec2(80, 80));

    input.ReleaseTouch(1, {80, 80});
    world.Step(2);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.pointerPosition(), Vec2(80, 80)) << "last known position, without a mouse";
}

TEST_F(InputStateTest, MouseLeftButtonIsThePrimaryPointerWithoutTouches) {
    engine::ScriptedInput& script = world.Touch();
    script.MouseMoveTo({40, 40}).MousePress({50, 50}, MouseButton::Right).MousePress({50, 50});
    world.Step();
    EXPECT_FALSE(input.pointerHeld()) << "hovering";
    EXPECT_EQ(input.pointerPosition(), Vec2(40, 40));
    world.Step();
    EXPECT_FALSE(input.pointerDown()) << "the right button is not the pointer";
    world.Step();
    EXPECT_TRUE(input.pointerDown());
    // The mouse has the id -1, the same value as no pointer at all, so pointerHeld is what tells
    // the two apart.
    EXPECT_EQ(input.primaryPointerId(), -1);

    // The left button is still down here, so the touch gets a pointerDown of its own although no
    // release came before it.
    script.Press(0, {200, 200});
    world.Step();
    EXPECT_TRUE(input.pointerDown()) << "a touch takes over";
    EXPECT_EQ(input.primaryPointerId(), 0);
    EXPECT_EQ(input.pointerPosition(), Vec2(200, 200));
}

}  // namespace
