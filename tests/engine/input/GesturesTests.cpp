/*
 * Checks how touches and the mouse become a list of fingers, and how pinch, drag, tap and swipe
 * values come from that list. The tests queue input on a TestWorld, where a press, move or release
 * takes at least one frame of its own unless And() joins it to the step before. They then play
 * frames with Step and read the static Gestures calls. Those calls describe the frame just played,
 * so an expectation holds only after the exact number of Step calls above it.
 */
#include "engine/input/Gestures.h"

#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Finger;
using engine::FingerFilter;
using engine::Gestures;
using engine::MouseButton;
using engine::Vec2;

// A button in the bottom-left corner stands for the interface.
bool OverButton(Vec2 p) { return p.x < 100 && p.y < 100; }

class GesturesTest : public testing::Test {
protected:
    GesturesTest() { world.engine().input().SetOverInterfaceTest(OverButton); }

    // Returns null when no finger with that index is listed in the current frame. Touches keep
    // their own index from 0 up, the mouse is -1, and the mirrored finger of a right-button drag
    // is -2.
    const Finger* Find(int index) const {
        for (const Finger& finger : Gestures::fingers())
            if (finger.index == index) return &finger;
        return nullptr;
    }

    testing_support::TestWorld world;
    engine::ScriptedInput& touch = world.Touch();
    // Leaves out the fingers that began on the button, wherever they are now.
    const FingerFilter use{.ignoreStartedOverGui = true};
};

// PinchScale compares the distance between two fingers with that of the frame before, and
// ScreenDelta is the move of their middle. In the first row the distance goes from 100 to 150,
// giving 1.5, and the middle from (250, 500) to (255, 520), giving (5, 20). Two fingers at one
// point leave no distance to divide by and must give 1.
TEST_F(GesturesTest, PinchScaleAndScreenDeltaOfTheSelectedFingers) {
    struct Row {
        std::string name;
        Vec2 a0, b0, a1, b1;  // two fingers pressed at a0, b0 (or one when b0 is negative), then moved to a1, b1
        float pinch;
        Vec2 delta;
    };
    const Row rows[] = {
        {"spread 100 to 150 while the middle moves", {200, 500}, {300, 500}, {180, 520}, {330, 520}, 1.5f, {5, 20}},
        {"close 150 to 100", {200, 500}, {350, 500}, {225, 500}, {325, 500}, 2.0f / 3.0f, {0, 0}},
        {"one finger", {200, 500}, {-1, -1}, {260, 540}, {-1, -1}, 1.0f, {60, 40}},
        {"both pressed at one point", {200, 500}, {200, 500}, {200, 500}, {200, 500}, 1.0f, {0, 0}},
        {"second finger began on the button", {200, 500}, {50, 50}, {260, 500}, {400, 400}, 1.0f, {60, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A world per row keeps fingers still down in one row out of the next. Gestures is given
        // no world, so the row relies on it answering for this one while the fixture's still
        // exists.
        testing_support::TestWorld fresh;
        fresh.engine().input().SetOverInterfaceTest(OverButton);
        const bool two = row.b0.x >= 0;
        engine::ScriptedInput& script = fresh.Touch();
        script.Press(0, row.a0);
        if (two) script.And().Press(1, row.b0);
        script.MoveTo(0, row.a1);
        if (two) script.And().MoveTo(1, row.b1);
        fresh.Step();
        EXPECT_FLOAT_EQ(Gestures::PinchScale(use.Select()), 1.0f) << "nothing moved in the press frame";
        fresh.Step();
        const std::vector<Finger> selected = use.Select();
        EXPECT_NEAR(Gestures::PinchScale(selected), row.pinch, 1e-5f);
        EXPECT_EQ(Gestures::ScreenDelta(selected), row.delta);
    }
}

// After two frames finger 0 has moved (10, 0) and finger 1 (0, 10), so the average is (5, 5). In
// the third frame only finger 0 moves, by 10, but the new finger counts in the divisor with a move
// of zero, giving 10 / 3. It stands at the same place in both centres, so they differ by that same
// 10 / 3.
TEST_F(GesturesTest, DeltaAveragesFingersAndANewFingerAddsNothingInItsFirstFrame) {
    touch.Press(0, {200, 200}).And().Press(1, {400, 200});
    touch.MoveTo(0, {210, 200}).And().MoveTo(1, {400, 210});
    touch.MoveTo(0, {220, 200}).And().Press(2, {600, 600});
    world.Step(2);
    EXPECT_EQ(Gestures::ScreenDelta(use.Select()), Vec2(5, 5));
    world.Step();
    ASSERT_EQ(use.Select().size(), 3u);
    const Finger* added = Find(2);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->down);
    EXPECT_EQ(added->lastScreenPosition, added->screenPosition);
    EXPECT_NEAR(Gestures::ScreenDelta(use.Select()).x, 10.0f / 3.0f, 1e-5f);
    EXPECT_EQ(Gestures::ScreenCenter(use.Select()), Vec2(1220.0f / 3.0f, 1010.0f / 3.0f));
    EXPECT_EQ(Gestures::LastScreenCenter(use.Select()), Vec2(1210.0f / 3.0f, 1010.0f / 3.0f));
}

TEST_F(GesturesTest, LiftedFingerStaysListedInItsReleaseFrameOnly) {
    touch.Press(0, {200, 200}).And().Press(1, {400, 200}).MoveTo(0, {230, 200}).Release(1);
    world.Step(3);
    ASSERT_EQ(Gestures::fingers().size(), 2u);
    EXPECT_TRUE(Find(1)->up);
    EXPECT_FALSE(Find(0)->up);
    EXPECT_EQ(FingerFilter{.requiredCount = 2}.Select().size(), 2u) << "an exact two-finger test still passes";
    world.Step();
    ASSERT_EQ(Gestures::fingers().size(), 1u);
    EXPECT_EQ(Gestures::fingers()[0].index, 0);
    EXPECT_TRUE(FingerFilter{.requiredCount = 2}.Select().empty());
}

// startedOverGui is fixed at the press and decides guiInUse and the filter, while isOverGui
// follows the finger's present position. The first finger leaves the button and still counts until
// its release frame has passed; the second slides onto the button and does not count.
TEST_F(GesturesTest, InterfaceInUseFollowsWhereTheFingerBegan) {
    touch.Press(0, {50, 50}).MoveTo(0, {500, 500}).Release(0);
    world.Step();
    EXPECT_TRUE(Gestures::guiInUse());
    EXPECT_TRUE(Find(0)->startedOverGui);
    EXPECT_TRUE(use.Select().empty());
    EXPECT_EQ(FingerFilter{.ignoreStartedOverGui = false}.Select().size(), 1u);
    world.Step();  // slid off the button
    EXPECT_TRUE(Gestures::guiInUse());
    EXPECT_FALSE(Find(0)->isOverGui);
    world.Step();  // release frame
    EXPECT_TRUE(Gestures::guiInUse());
    world.Step();
    EXPECT_FALSE(Gestures::guiInUse());

    touch.Press(1, {500, 500}).MoveTo(1, {50, 50});
    world.Step(2);  // slid onto the button
    EXPECT_FALSE(Gestures::guiInUse());
    EXPECT_TRUE(Find(1)->isOverGui);
    EXPECT_EQ(use.Select().size(), 1u);
}

// The four steps take a frame each: hover, press, drag by (20, 10), release. The mouse finger is
// still listed in its release frame and is gone in the fifth.
TEST_F(GesturesTest, MouseIsAFingerOnlyWhileAButtonIsHeld) {
    touch.MouseMoveTo({300, 300}).MousePress({300, 300}).MouseMoveTo({320, 310}).MouseRelease();
    world.Step();
    EXPECT_TRUE(Gestures::fingers().empty()) << "hovering";
    world.Step();
    ASSERT_EQ(Gestures::fingers().size(), 1u);
    EXPECT_EQ(Gestures::fingers()[0].index, -1);
    EXPECT_TRUE(Gestures::fingers()[0].down);
    world.Step();
    EXPECT_EQ(Gestures::ScreenDelta(use.Select()), Vec2(20, 10));
    world.Step();
    ASSERT_EQ(Gestures::fingers().size(), 1u);
    EXPECT_TRUE(Gestures::fingers()[0].up);
    world.Step();
    EXPECT_TRUE(Gestures::fingers().empty());
}

TEST_F(GesturesTest, RightButtonDragAndWheelStandInForAPinch) {
    // The screen is 720 x 1280: the mirrored finger turns about (360, 640).
    touch.MousePress({410, 640}, MouseButton::Right).MouseMoveTo({460, 640});
    // Mirroring puts the second finger at 2 x 360 - 460 = 260. The distance grows from 410 - 310 =
    // 100 to 460 - 260 = 200, so the scale is 2, while the middle stays at the screen centre and
    // gives no delta.
    world.Step(2);
    ASSERT_EQ(Gestures::fingers().size(), 2u);
    EXPECT_EQ(Find(-2)->screenPosition, Vec2(260, 640));
    EXPECT_FLOAT_EQ(Gestures::PinchScale(use.Select()), 2.0f);
    EXPECT_EQ(Gestures::ScreenDelta(use.Select()), Vec2(0, 0));
    touch.MouseRelease(MouseButton::Right);
    world.Step(2);
    EXPECT_TRUE(Gestures::fingers().empty());

    // A right-button drag that began on the button is the button's, mirrored finger included.
    touch.MousePress({50, 50}, MouseButton::Right).MouseMoveTo({20, 20}).MouseRelease(MouseButton::Right);
    // The mirror of (50, 50) is (670, 1230), far from the button, so the second finger has to take
    // over where the mouse began.
    world.Step(2);
    EXPECT_TRUE(use.Select().empty());
    world.Step(2);

    struct Row {
        float sensitivity, notches;
        Vec2 mouse;
        float pinch;
    };
    // One notch at 0.1 gives 1 - 0.1 = 0.9. Two notches the other way compound to 1.1 x 1.1 = 1.21
    // rather than adding up to 1.2.
    const Row rows[] = {
        {0.0f, 1, {300, 300}, 1.0f}, {0.1f, 1, {300, 300}, 0.9f}, {0.1f, -2, {300, 300}, 1.21f},
        {0.1f, 0, {300, 300}, 1.0f}, {0.1f, 1, {50, 50}, 1.0f},  // over the interface: the list scrolls
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.sensitivity << " x " << row.notches);
        Gestures::settings().wheelPinchSensitivity = row.sensitivity;
        touch.MouseMoveTo(row.mouse).And().Wheel(row.notches);
        world.Step();
        EXPECT_NEAR(Gestures::PinchScale(use.Select()), row.pinch, 1e-5f);
        world.Step();
        EXPECT_FLOAT_EQ(Gestures::PinchScale(use.Select()), 1.0f) << "only in the frame of the notch";
    }
}

// The script never releases the mouse button: the touch in the second frame ends the mouse finger.
// So short a press without movement could pass for a tap, hence the check that neither callback
// runs.
TEST_F(GesturesTest, TouchArrivingLiftsTheMouseFingerWithoutAGesture) {
    int gestures = 0;
    Gestures::onTap().Add(this, [&gestures](const Finger&) { ++gestures; });
    Gestures::onSwipe().Add(this, [&gestures](const Finger&) { ++gestures; });
    touch.MousePress({300, 300}).Press(0, {500, 500});
    world.Step(2);
    ASSERT_EQ(Gestures::fingers().size(), 2u);
    EXPECT_TRUE(Find(-1)->up);
    EXPECT_TRUE(Find(0)->down);
    EXPECT_EQ(gestures, 0);
    world.Step();
    EXPECT_EQ(Gestures::fingers().size(), 1u);
}

TEST(SwipeTest, LiftClassifiesSwipeTapOrNeitherWithTheSwipeAngle) {
    enum class Seen { Swipe, Tap, Neither };
    struct Row {
        std::string name;
        int heldFrames;  // frames from the press frame to the release frame (age = frames / 64 s)
        Vec2 movement;
        float dpi;
        Seen seen;
        float angle;
    };
    // A dpi of 0 leaves the swipe distance at 50 pixels. At 400 dpi the limit lies above 60 and no
    // higher than 80, at 100 dpi above 30 and no higher than 40. Angles run clockwise from
    // straight up, with left negative, and y grows upward.
    const Row rows[] = {
        {"quick flick right", 10, {120, 0}, 0, Seen::Swipe, 90},
        {"quick flick left", 10, {-120, 5}, 0, Seen::Swipe, -87.614056f},
        {"flick up", 10, {0, 80}, 0, Seen::Swipe, 0},
        {"flick down", 10, {0, -80}, 0, Seen::Swipe, 180},
        {"flick up and right", 10, {60, 60}, 0, Seen::Swipe, 45},
        {"exactly the distance", 10, {50, 0}, 0, Seen::Swipe, 90},
        {"just short of it", 10, {49, 0}, 0, Seen::Tap, 90},
        {"short press", 10, {30, 0}, 0, Seen::Tap, 90},
        {"held exactly half a second", 32, {300, 0}, 0, Seen::Swipe, 90},
        {"slow drag", 33, {300, 0}, 0, Seen::Neither, 90},
        {"dense screen needs more pixels", 10, {60, 0}, 400, Seen::Tap, 90},
        {"by the root of the density ratio", 10, {80, 0}, 400, Seen::Swipe, 90},
        {"coarse screen needs fewer", 10, {40, 0}, 100, Seen::Swipe, 90},
        {"but not half as many", 10, {30, 0}, 100, Seen::Tap, 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 1/64 s frames keep ages exact, so the half-second boundary is tested as written.
        testing_support::TestWorld fresh({.frameSeconds = 1.0 / 64.0});
        fresh.engine().screen().dpi = row.dpi;
        std::vector<Finger> swipes, taps;
        Gestures::onSwipe().Add(&swipes, [&swipes](const Finger& f) { swipes.push_back(f); });
        Gestures::onTap().Add(&taps, [&taps](const Finger& f) { taps.push_back(f); });
        const Vec2 start(300, 600);
        // With 10 held frames the press is frame 1, the move fills frames 2 to 10 and the release
        // falls in frame 11, so the age at the lift is 10 / 64 s. The row with 32 frames reaches
        // exactly 0.5 s.
        fresh.Touch().Press(0, start).MoveTo(0, start + row.movement, row.heldFrames - 1).Release(0);
        fresh.Step(row.heldFrames);
        EXPECT_TRUE(swipes.empty() && taps.empty()) << "nothing before the lift";
        fresh.Step();
        ASSERT_EQ(swipes.size(), row.seen == Seen::Swipe ? 1u : 0u);
        ASSERT_EQ(taps.size(), row.seen == Seen::Tap ? 1u : 0u);
        const std::vector<Finger>& raised = row.seen == Seen::Swipe ? swipes : taps;
        if (raised.empty()) continue;
        EXPECT_FLOAT_EQ(raised[0].age, static_cast<float>(row.heldFrames) / 64.0f);
        EXPECT_TRUE(raised[0].up);
        EXPECT_NEAR(Gestures::SwipeAngle(raised[0]), row.angle, 1e-4f);
    }
}

}  // namespace
