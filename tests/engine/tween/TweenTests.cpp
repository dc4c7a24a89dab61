/*
 * Drives tweens through a test world frame by frame and checks the values, callbacks and running
 * count they leave behind. A test starts tweens on a node or on a plain float, steps the world so
 * that the tween pass runs, and then compares against numbers worked out from the elapsed time.
 * Creating a tween moves nothing by itself, so assertions about motion need a step first. Most
 * tests use steps of an eighth of a second; the punch and shake tests use shorter frames to catch
 * quick swings, and the waypoint test needs no world at all.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Rotation.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/detail/ShakeTween.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Quat;
using engine::Tweens;
using engine::Vec3;

constexpr double FrameSeconds = 0.125;  // exact in binary, so frame times add up exactly
constexpr float Near = 1e-5f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = Near) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public testing::Test {
protected:
    // A sequence counts as one here, however many tweens it has taken in.
    std::size_t Running() { return world.engine().tweens().activeCount(); }
    /// Getter and setter of a plain float, for tweens that need no node.
    static auto Get(const float& value) {
        // The lambda refers to the caller's float instead of copying it, so that float must
        // outlive the tween, or the tween must be ended first.
        return [&value] { return value; };
    }
    static auto Set(float& value) {
        return [&value](float v) { value = v; };
    }

    // Declared before the node because members are built in this order: the world is there when
    // Node::Create runs.
    testing_support::TestWorld world{{.frameSeconds = FrameSeconds}};
    engine::Node& node = engine::Node::Create("Box");
};

TEST_F(TweenTest, StartValueIsReadAfterTheDelayAndTheSurplusTimeApplies) {
    node.localScale = Vec3(0.5f);
    Tweens::Scale(node, Vec3(2.0f), {.duration = 0.5f, .ease = Ease::Linear, .delay = 0.2f});
    world.Step(1);  // 0.125 s: still waiting
    EXPECT_EQ(node.localScale, Vec3(0.5f));

    node.localScale = Vec3(1.0f);  // set during the delay: the tween starts from here
    world.Step(1);                 // 0.25 s: 0.05 s past the delay, a tenth of the way
    // Each shortcut would show up as another number: a start read at creation gives 0.5 + 0.1 *
    // 1.5 = 0.65, and dropping the surplus time leaves 1.0.
    ExpectNear(node.localScale, Vec3(1.1f));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0;
    Tweens::Float(Get(value), Set(value), 1.0f, {.duration = 1.0f});
    world.Step(4);
    // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would stand at 0.5.
    EXPECT_NEAR(value, 0.75f, Near);
}

TEST_F(TweenTest, FinishSetsTheExactEndValueThenCallsBackThenRemovesTheTween) {
    struct Row {
        Ease ease;
        float duration;
        int framesToFinish;
    };
    // Start and end where start + (end - start) * 1 misses the end in floats.
    const Vec3 start(1.1f, 0.7f, 3.3f);
    const Vec3 end(-0.7f, 0.1f, 1.1f);
    // The frame counts round the duration up to whole frames: 0.3 s is passed by the third frame
    // at 0.375 s, 0.5 s is met exactly by the fourth, and a duration of 0 still takes one frame.
    for (const Row& r : {Row{Ease::Linear, 0.3f, 3}, Row{Ease::OutQuad, 0.3f, 3}, Row{Ease::OutBack, 0.5f, 4},
                         Row{Ease::InElastic, 0.3f, 3}, Row{Ease::InOutBounce, 0.3f, 3}, Row{Ease::Linear, 0.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(r.ease) << ", duration " << r.duration);
        // Reset for each row, since the row before left the node on the end point.
        node.localPosition = start;
        int updates = 0;
        // Stays at -1 until the completion callback runs, which tells "not completed" apart from
        // "completed with no updates".
        int updatesBeforeCompletion = -1;
        Vec3 seenByCompletion(0.0f);
        const engine::Tween tween = Tweens::LocalMove(node, end,
                                                      {.duration = r.duration,
                                                       .ease = r.ease,
                                                       .onUpdate = [&] { ++updates; },
                                                       .onComplete =
                                                           [&] {
                                                               seenByCompletion = node.localPosition;
                                                               updatesBeforeCompletion = updates;
                                                           }});
        EXPECT_EQ(node.localPosition, start);  // nothing moves before the first tween pass

        // One frame short of the finish. For the row of zero duration this steps no frames.
        world.Step(r.framesToFinish - 1);
        EXPECT_EQ(updatesBeforeCompletion, -1);
        EXPECT_TRUE(tween.isActive());

        world.Step(1);
        EXPECT_EQ(seenByCompletion, end);
        EXPECT_EQ(updatesBeforeCompletion, r.framesToFinish);  // the last update runs before completion
        EXPECT_FALSE(tween.isActive());
        EXPECT_EQ(Running(), 0u);

        world.Step(2);
        // Two further frames add no update, so the finished tween is really out of the pass.
        EXPECT_EQ(updates, r.framesToFinish);
    }
}

TEST_F(TweenTest, GenericTweensMoveEveryComponent) {
    engine::Vec2 size(100, 40);
    engine::Color color{1, 0.5f, 0, 1};
    const engine::Vec2 sizeEnd(50, 80);
    const engine::Color colorEnd{0, 1, 0.5f, 0.2f};
    Tweens::To([&] { return size; }, [&](const engine::Vec2& v) { size = v; }, sizeEnd,
               {.duration = 0.5f, .ease = Ease::Linear});
    Tweens::To([&] { return color; }, [&](const engine::Color& c) { color = c; }, colorEnd,
               {.duration = 0.5f, .ease = Ease::InBack});
    world.Step(2);
    EXPECT_EQ(size, engine::Vec2(75, 60));
    const float back = engine::ApplyEase(Ease::InBack, 0.5f);  // below 0: colours are not clamped
    // InBack is about -0.0877 at half time, so red rises to about 1.088 and blue falls to about
    // -0.044. Clamping either to the range 0 to 1 would fail here.
    EXPECT_NEAR(color.r, 1 - back, Near);
    EXPECT_NEAR(color.g, 0.5f + 0.5f * back, Near);
    EXPECT_NEAR(color.b, 0.5f * back, Near);
    EXPECT_NEAR(color.a, 1 - 0.8f * back, Near);
    world.Step(2);
    EXPECT_EQ(size, sizeEnd);
    EXPECT_EQ(color, colorEnd);
}

// The tweens are told apart by tag and by target. After two frames the tagged pair is killed at a
// quarter of its way, while the other two play on until they finish or are killed by target.
TEST_F(TweenTest, KillingByTagTargetOrAllStopsWhereTheTweenIsWithoutCompletion) {
    engine::Node& other = engine::Node::Create("Other");
    int completions = 0;
    const auto count = [&] { ++completions; };
    float plain = 0;

    Tweens::LocalMove(node, Vec3(1, 0, 0), {.duration = 1, .ease = Ease::Linear, .tag = "Pulse", .onComplete = count});
    Tweens::Scale(other, Vec3(3), {.duration = 1, .ease = Ease::Linear, .tag = "Pulse", .onComplete = count});
    Tweens::Scale(node, Vec3(2), {.duration = 0.5f, .ease = Ease::Linear, .onComplete = count});
    // A float tween has no node of its own, so the target is named explicitly; that is what lets
    // KillTarget find it below.
    Tweens::Float(
        Get(plain), Set(plain), 1.0f,
        {.duration = 1, .ease = Ease::Linear, .target = engine::Handle<engine::Object>(&node), .onComplete = count});
    world.Step(2);

    EXPECT_EQ(Tweens::KillById("Pulse"), 2);
    EXPECT_EQ(Tweens::KillById("Nobody"), 0);
    // Brings the total to six frames, 0.75 s: enough for the half-second scale to finish, but not
    // for the float, which stands at 0.75.
    world.Step(4);
    EXPECT_EQ(node.localPosition, Vec3(0.25f, 0, 0));  // left where it was
    EXPECT_EQ(other.localScale, Vec3(1.5f));
    EXPECT_EQ(node.localScale, Vec3(2));  // the untagged one finished
    EXPECT_EQ(completions, 1);

    EXPECT_EQ(Tweens::KillTarget(node), 1);  // the float tween names the node as its target
    EXPECT_EQ(plain, 0.75f);
    Tweens::Scale(other, Vec3(1), {.onComplete = count});
    Tweens::Float(Get(plain), Set(plain), 0.0f, {.onComplete = count});
    EXPECT_EQ(Tweens::KillAll(), 2);
    world.Step(10);
    // Unchanged since KillTarget: the tween back to 0 was killed before its first pass.
    EXPECT_EQ(plain, 0.75f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, KillingWithCompleteLandsOnTheEndAndCompletesOnce) {
    int completions = 0;
    int endlessCompletions = 0;
    int delayedCalls = 0;
    const auto count = [&] { ++completions; };
    float endless = 0;

    Tweens::LocalMove(node, Vec3(1, 2, 3), {.duration = 1, .tag = "Tip", .onComplete = count});
    node.localScale = Vec3(0.5f);
    // Its delay of 5 s has not run out when it is killed, yet completing it must still put the
    // scale on 2.
    Tweens::Scale(node, Vec3(2), {.duration = 1, .delay = 5, .tag = "Tip", .onComplete = count});  // still waiting
    Tweens::Float(Get(endless), Set(endless), 1.0f,
                  {.loops = -1, .tag = "Tip", .onComplete = [&] { ++endlessCompletions; }});
    Tweens::DelayedCall(2.0f, [&] { ++delayedCalls; }, {.tag = "Tip"});
    world.Step(1);

    // All four tagged tweens count as killed, including the endless one that does not complete.
    EXPECT_EQ(Tweens::KillById("Tip", /*complete*/ true), 4);
    EXPECT_EQ(node.localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(node.localScale, Vec3(2));
    // The move and the waiting scale, one completion each; the delayed call and the endless tween
    // have counters of their own.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(delayedCalls, 1);
    EXPECT_EQ(endlessCompletions, 0);  // endless tweens are only stopped
    EXPECT_EQ(Running(), 0u);
    world.Step(20);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(delayedCalls, 1);

    const engine::Tween single = Tweens::Scale(node, Vec3(4), {.onComplete = count});
    single.Kill(/*complete*/ true);
    // The second kill finds the tween already ended and must not call back again: the count goes
    // from 2 to 3, not to 4.
    single.Kill(/*complete*/ true);
    EXPECT_EQ(node.localScale, Vec3(4));
    EXPECT_EQ(completions, 3);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringThePass) {
    float killer = 0, victim = 0, follower = 0;
    Tweens::Float(Get(killer), Set(killer), 1.0f, {.duration = 0.25f, .onComplete = [&] {
                                                       // Has to come before the follower is created, or it
                                                       // would kill that one as well.
                                                       Tweens::KillAll();
                                                       Tweens::Float(Get(follower), Set(follower), 1.0f,
                                                                     {.duration = 0.5f, .ease = Ease::Linear});
                                                   }});
    Tweens::Float(Get(victim), Set(victim), 1.0f, {.duration = 1.0f, .ease = Ease::Linear});
    world.Step(2);
    EXPECT_EQ(killer, 1.0f);
    // The victim moved once, in the first frame, to 0.125. It was created after the killer, so in
    // the second frame it is killed before it can reach 0.25.
    EXPECT_EQ(victim, 0.125f);  // killed before its turn in the completing pass
    EXPECT_EQ(follower, 0.0f);  // created in the pass: first moves in the next one
    world.Step(1);
    EXPECT_EQ(victim, 0.125f);
    // One frame of 0.125 s out of 0.5 s. Had the follower also moved in the pass that created it,
    // it would be at 0.5.
    EXPECT_EQ(follower, 0.25f);
    EXPECT_EQ(Running(), 1u);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    engine::Node& doomed = engine::Node::Create("Doomed");
    int callbacks = 0;
    const auto count = [&] { ++callbacks; };
    float plain = 0;
    bool sequenceReachedItsEnd = false;

    // Updates and completions share one counter, so a later check of that counter rules out both
    // kinds of callback.
    Tweens::Move(doomed, Vec3(5, 0, 0), {.duration = 1, .onUpdate = count, .onComplete = count});
    Tweens::Float(
        Get(plain), Set(plain), 1.0f,
        {.duration = 1, .target = engine::Handle<engine::Object>(&doomed), .onUpdate = count, .onComplete = count});
    // A sequence drops a child whose target is gone and plays on.
    Tweens::Sequence().Append(Tweens::LocalMove(doomed, Vec3(1), {.duration = 0.5f})).AppendCallback([&] {
        sequenceReachedItsEnd = true;
    });
    world.Step(1);
    doomed.Destroy();  // still usable until the end of this frame
    world.Step(1);
    const int callbacksWhileAlive = callbacks;
    // Two tweens with an update callback over two frames. The second frame counts although Destroy
    // was called before it, because the node lives until that frame ends.
    EXPECT_EQ(callbacksWhileAlive, 4);

    world.Step(10);
    EXPECT_EQ(callbacks, callbacksWhileAlive);
    EXPECT_TRUE(sequenceReachedItsEnd);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}

// Each row is sampled in the middle of loops and, if it ends at all, on its last frame. Frames in
// the samples count from the start of the tween.
TEST_F(TweenTest, LoopsRestartOrMirrorTimeAndEndlessLoopsNeverComplete) {
    struct Sample {
        int frame;  // cumulative frames of 0.125 s
        float value;
    };
    struct Row {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        std::vector<Sample> samples;
        int finishFrame;  // 0: never
        float finalValue;
    };
    // Duration 1 s from 2 to 12 (2 s loops for the endless case: duration 0.5 s).
    const Row rows[] = {
        {"restart x3", 3, LoopType::Restart, Ease::Linear, {{4, 7}, {12, 7}, {20, 7}}, 24, 12},
        {"yoyo x2", 2, LoopType::Yoyo, Ease::OutQuad, {{4, 9.5f}, {10, 2 + 10 * 0.9375f}}, 16, 2},
        {"yoyo endless", -1, LoopType::Yoyo, Ease::OutQuad, {{2, 9.5f}, {10, 9.5f}, {162, 9.5f}}, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        float value = 2;
        int completions = 0;
        const float duration = r.loops < 0 ? 0.5f : 1.0f;
        const engine::Tween tween = Tweens::Float(
            Get(value), Set(value), 12.0f,
            {.duration = duration, .ease = r.ease, .loops = r.loops, .loopType = r.type, .onComplete = [&] {
                 ++completions;
             }});
        int frame = 0;
        for (const Sample& s : r.samples) {
            // Steps only the difference, as the sample frames are cumulative.
            world.Step(s.frame - frame);
            frame = s.frame;
            SCOPED_TRACE(s.frame);
            // Frame 10 of "yoyo x2" is a quarter into the way back. Time is mirrored to 0.75,
            // where OutQuad is 0.9375, giving 11.375; easing the way back afresh from 12 would
            // give 7.625. The endless row repeats every 8 frames, so frames 2, 10 and 162 show the
            // same value.
            EXPECT_NEAR(value, s.value, 1e-4f);
            EXPECT_EQ(completions, 0);
        }
        if (r.finishFrame > 0) {
            world.Step(r.finishFrame - frame);
            EXPECT_EQ(value, r.finalValue);
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(tween.isActive());
        } else {
            EXPECT_TRUE(tween.isActive());
            // The endless tween still refers to value and completions, which are gone after this
            // iteration, so it must be stopped here.
            tween.Kill();
        }
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    engine::Time::SetTimeScale(0);
    float scaled = 0, unscaled = 0;
    int scaledCallbacks = 0;
    bool unscaledDone = false;
    Tweens::Float(Get(scaled), Set(scaled), 1.0f,
                  {.duration = 0.5f, .onUpdate = [&] { ++scaledCallbacks; }, .onComplete = [&] { ++scaledCallbacks; }});
    Tweens::Float(Get(unscaled), Set(unscaled), 1.0f,
                  {.duration = 0.5f, .unscaled = true, .onComplete = [&] { unscaledDone = true; }});
    // Eight frames are a full second of unscaled time, twice what the unscaled tween needs.
    world.Step(8);
    EXPECT_EQ(scaled, 0.0f);
    // Frozen tweens do not even report updates; the counter covers both callbacks.
    EXPECT_EQ(scaledCallbacks, 0);
    EXPECT_TRUE(unscaledDone);
    EXPECT_EQ(unscaled, 1.0f);

    engine::Time::SetTimeScale(1);
    // Four frames at normal speed are 0.5 s, just enough for the scaled tween to finish.
    world.Step(4);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, EulerTargetTurnsTheShortWayAndLandsExactly) {
    struct Row {
        Vec3 start, target, halfway;
    };
    const Row rows[] = {
        {{0, 270, 0}, {0, 0, 0}, {0, 315, 0}},  // +90, not -270
        {{0, 0, 0}, {0, -90, 0}, {0, -45, 0}},  // negative targets keep their sign
        {{0, 270, 0}, {0, 360, 0}, {0, 315, 0}},
        {{0, 0, 0}, {0, 180, 0}, {0, 90, 0}},   // exactly half a turn goes forwards
        {{0, 180, 0}, {0, 0, 0}, {0, 270, 0}},  // and so does -180
        {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},   // -20 through 0
        {{30, 0, 0}, {-30, 0, 0}, {0, 0, 0}},
        {{0, 90, 350}, {0, 720, 20}, {0, 45, 5}},  // whole turns in the target fall away
    };
    // Each angle takes its difference to the target, less whole turns, in the range above -180 up
    // to and including 180. In the last row y differs by 630, which becomes -90 and leads to 45
    // half way; z differs by -330, which becomes +30 and leads from 350 to 5.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "from (" << r.start.x << ", " << r.start.y << ", " << r.start.z << ") to ("
                                        << r.target.x << ", " << r.target.y << ", " << r.target.z << ")");
        engine::Node& turner = engine::Node::Create("Turner");
        turner.SetEulerAngles(r.start);
        Tweens::RotateEuler(turner, r.target, {.duration = 1, .ease = Ease::Linear});
        world.Step(4);
        const Quat halfway = engine::EulerRotation(r.halfway);
        // Directions are compared instead of angles, because different angles, such as 0 and 360,
        // can describe the same orientation. Forward and up together fix it fully.
        ExpectNear(turner.forward(), halfway * Vec3(0, 0, 1));
        ExpectNear(turner.up(), halfway * Vec3(0, 1, 0));

        world.Step(4);
        const Quat target = engine::EulerRotation(r.target);
        EXPECT_TRUE(engine::NearlyEqual(turner.right(), target * Vec3(1, 0, 0)));
        EXPECT_TRUE(engine::NearlyEqual(turner.up(), target * Vec3(0, 1, 0)));
        EXPECT_TRUE(engine::NearlyEqual(turner.forward(), target * Vec3(0, 0, 1)));
    }
}

TEST_F(TweenTest, WorldAndLocalRotationsTurnInTheirOwnSpace) {
    node.SetEulerAngles(Vec3(0, 90, 0));
    engine::Node& child = node.CreateChild("Child");
    Tweens::RotateEuler(child, Vec3(0, 180, 0), {.duration = 0.5f});
    world.Step(4);
    // The parent already faces 90, so a world turn to 180 is a local one of 90. Applying the
    // target as a local rotation would make the child face 270.
    EXPECT_TRUE(engine::NearlyEqual(child.forward(), engine::EulerRotation(0, 180, 0) * Vec3(0, 0, 1)));

    Tweens::LocalRotateEuler(child, Vec3(0, -90, 0), {.duration = 0.5f});
    world.Step(4);
    // Read from the local rotation this time, so the parent's 90 degrees play no part.
    EXPECT_EQ(child.localRotation, engine::EulerRotation(0, -90, 0));
}

TEST_F(TweenTest, JumpHopsOverTheWayAndLandsOnTheEndPoint) {
    struct Row {
        int jumps;
        float height;
        Vec3 end;
        int frame;  // of 0.125 s in a 1 s jump
        Vec3 expected;
    };
    const Row rows[] = {
        {1, 2, {4, 0, 8}, 2, {1.75f, 1.96875f, 3.5f}},
        {1, 2, {4, 0, 8}, 4, {3, 1.5f, 6}},  // three quarters of the way, 1.5 above the line
        {1, 2, {4, 0, 8}, 6, {3.75f, 0.46875f, 7.5f}},
        {2, 1, {0, 0, 0}, 2, {0, 0.4375f, 0}},
        {2, 1, {0, 0, 0}, 4, {0, 1, 0}},
        {2, 1, {0, 0, 0}, 6, {0, 0.4375f, 0}},
        {1, 2, {0, 1, 0}, 4, {0, 1.5f + 0.9375f, 0}},  // the climb to a higher end eases out on top
    };
    // The default OutQuad turns time t into progress p, and a single hop adds 4 * height * p * (1
    // - p). At frame 2, p is 0.4375, so x is 4 * 0.4375 = 1.75 and y is 8 * 0.4375 * 0.5625 =
    // 1.96875. With two jumps p is doubled and its whole part dropped: 0.75 becomes 0.5, the top
    // of the second hop. In the last row the climb is eased once more, 1 - 0.25^2 = 0.9375, on top
    // of the arc's 1.5.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.jumps << " jumps of " << r.height << ", frame " << r.frame);
        engine::Node& part = engine::Node::Create("Part");
        Tweens::Jump(part, r.end, r.height, r.jumps, {.duration = 1});
        world.Step(r.frame);
        ExpectNear(part.position(), r.expected);
        // Runs out the rest of the eight frames that make up the one-second jump.
        world.Step(8 - r.frame);
        EXPECT_EQ(part.localPosition, r.end);
    }
}

TEST_F(TweenTest, PunchSwingsAroundTheBaseAndEndsExactlyOnIt) {
    struct Row {
        bool position;
        int vibrato;
        float elasticity;
        bool swingsBelowBase;
    };
    const Vec3 base(0.7f, 1.1f, 1.3f);
    for (const Row& r :
         {Row{false, 1, 1, false}, Row{false, 10, 1, true}, Row{false, 10, 0, false}, Row{true, 6, 0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << (r.position ? "position" : "scale") << ", vibrato " << r.vibrato
                                        << ", elasticity " << r.elasticity);
        engine::Node& button = engine::Node::Create("Button");
        // A reference to whichever field the row punches, so the measuring below is the same for
        // both.
        Vec3& value = r.position ? button.localPosition : button.localScale;
        value = base;
        const engine::PunchSettings shape{.vibrato = r.vibrato, .elasticity = r.elasticity};
        if (r.position) {
            Tweens::PunchPosition(button, Vec3(0.2f), {.duration = 0.5f}, shape);
        } else {
            Tweens::PunchScale(button, Vec3(0.2f), {.duration = 0.5f}, shape);
        }
        float highest = 0, lowest = 0;
        for (int i = 0; i < 64; ++i) {
            // 64 frames of 1/128 s are exactly the half second of the punch, so the loop ends on
            // the finishing frame. Frames of an eighth of a second would give only four samples
            // and miss the swings.
            world.Frame(1.0 / 128.0);
            highest = std::max(highest, value.x - base.x);
            lowest = std::min(lowest, value.x - base.x);
        }
        EXPECT_GT(highest, 0.1f);
        // The punch vector bounds the swing, while the lower limit above makes sure that there is
        // a swing at all.
        EXPECT_LE(highest, 0.2f);
        if (r.swingsBelowBase) {
            EXPECT_LT(lowest, -0.02f);
        } else {
            // A single vibration or an elasticity of 0 stays on the side of the punch; the small
            // allowance is for float rounding.
            EXPECT_GE(lowest, -1e-6f);
        }
        EXPECT_EQ(value, base);
    }
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsToTheStartRotation) {
    node.SetLocalEulerAngles(Vec3(10, 45, 0));
    const Quat start = node.localRotation;
    Tweens::ShakeRotation(node, {.duration = 1}, {.strength = 2, .vibrato = 10, .randomness = 90});
    float largest = 0;
    // Stops one frame short of the full second, so that the exact return can be checked on its own
    // after the last frame.
    for (int i = 0; i < 127; ++i) {
        world.Frame(1.0 / 128.0);
        const float angle = engine::RotationAngle(start, node.localRotation);
        EXPECT_LE(angle, 2.05f);
        largest = std::max(largest, angle);
    }
    // Without this a shake that does not move at all would pass.
    EXPECT_GT(largest, 1.0f);
    world.Frame(1.0 / 128.0);
    EXPECT_EQ(node.localRotation, start);
}

TEST(ShakeWaypointsTest, KicksReverseAndFadeToNothing) {
    struct Row {
        float duration;
        bool fadeOut;
        std::vector<float> magnitudes;
    };
    const Row rows[] = {
        {1.0f, true, {2.0f, 1.8f, 1.6f, 1.4f, 1.2f, 1.0f, 0.8f, 0.6f, 0.4f, 0.0f}},
        {1.0f, false, {2, 2, 2, 2, 2, 2, 2, 2, 2, 0}},
        {0.1f, true, {2.0f, 0.0f}},  // never fewer than two segments
    };
    engine::detail::TweenRandom random;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.duration << " s, fade " << r.fadeOut);
        const engine::ShakeSettings shape{.strength = 2, .vibrato = 10, .randomness = 90, .fadeOut = r.fadeOut};
        const std::vector<Vec3> points = engine::detail::ShakeTween::Waypoints(r.duration, shape, random);
        // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
        ASSERT_EQ(points.size(), r.magnitudes.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            // Ten kicks per second over 1 s make ten points. With fading, point i has length 2 *
            // (1 - i / 10), so the second has 1.8; the last is 0 in any case, to end the shake at
            // rest.
            EXPECT_NEAR(glm::length(points[i]), r.magnitudes[i], Near);
            EXPECT_EQ(points[i].z, 0.0f);
            // The first point has no predecessor, and the last has length 0, which would make the
            // cosine below divide by zero.
            if (i == 0 || i + 1 == points.size()) continue;
            // Each kick lies within 45 degrees of the reverse of the one before.
            const float cosine =
                glm::dot(points[i], points[i - 1]) / (glm::length(points[i]) * glm::length(points[i - 1]));
            // 45 degrees off the exact reverse leaves at least 135 degrees between neighbours, so
            // the cosine may be at most about -0.707.
            EXPECT_LE(cosine, std::cos(glm::radians(135.0f)) + Near);
        }
    }
}

TEST_F(TweenTest, SequencePlaysItsElementsInTimelineOrder) {
    engine::Node& other = engine::Node::Create("Other");
    std::vector<std::string> events;
    const auto note = [&events](std::string what) {
        // The text is captured by copy because the parameter is gone once note returns; the event
        // list is shared by reference. Adding the frame number lets one comparison check both
        // order and timing.
        return [&events, what] { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    };
    // On the timeline the first move runs from 0 to 0.25 s and the second from 0.25 to 0.75 s.
    // Join starts "grow" together with the second move, and Insert places its scale at 0.125 s
    // without shifting anything. The interval then pushes the callback to 1 s, which is frame 8.
    Tweens::Sequence({.onComplete = note("sequence")})
        .Append(Tweens::LocalMove(node, Vec3(1, 0, 0),
                                  {.duration = 0.25f, .ease = Ease::Linear, .onComplete = note("right")}))
        .Append(
            Tweens::LocalMove(node, Vec3(1, 1, 0), {.duration = 0.5f, .ease = Ease::Linear, .onComplete = note("up")}))
        .Join(Tweens::Scale(other, Vec3(2), {.duration = 0.25f, .onComplete = note("grow")}))
        .Insert(0.125f, Tweens::Scale(node, Vec3(3), {.duration = 0.125f, .onComplete = note("inserted")}))
        .AppendInterval(0.25f)
        .AppendCallback(note("callback"));
    EXPECT_EQ(Running(), 1u);  // the parts now belong to the sequence

    world.Step(4);
    // The second move read its start where the first one ended.
    ExpectNear(node.localPosition, Vec3(1, 0.5f, 0));
    world.Step(8);
    EXPECT_EQ(events,
              (std::vector<std::string>{"right@2", "inserted@2", "grow@4", "up@6", "callback@8", "sequence@8"}));
    EXPECT_EQ(node.localPosition, Vec3(1, 1, 0));
    EXPECT_EQ(Running(), 0u);
}

using TweenDeathTest = TweenTest;

TEST_F(TweenDeathTest, SequenceRefusesATweenThatAlreadyAdvanced) {
    float value = 0;
    const engine::Tween alone = Tweens::Float(Get(value), Set(value), 1.0f, {.duration = 1, .ease = Ease::Linear});
    world.Step(1);
    engine::Sequence sequence = Tweens::Sequence();
    // In a debug build the append runs and dies in a child process, so this process goes on as if
    // it had not been called. Otherwise it runs right here and has to be refused. The checks below
    // hold in both cases.
    EXPECT_DEBUG_DEATH(sequence.Append(alone), "");
    // Without the abort of a debug build, the append is refused and the tween plays on by itself.
    world.Step(1);
    EXPECT_TRUE(alone.isActive());
    EXPECT_EQ(value, 0.25f);
}

TEST_F(TweenTest, RestartLoopedSequenceReplaysFromItsStart) {
    int starts = 0;
    int callbacks = 0;
    int completions = 0;
    Tweens::Sequence({.loops = 2, .onComplete = [&] { ++completions; }})
        .AppendCallback([&] { ++starts; })
        .Append(Tweens::LocalMove(node, Vec3(1, 0, 0), {.duration = 0.5f, .ease = Ease::Linear}))
        .AppendCallback([&] { ++callbacks; });
    // One loop lasts four frames, so this is the middle of the second.
    world.Step(6);
    // The move replays from its original start. Reading the start anew would go from 1 to 1 and
    // show 1 here.
    EXPECT_NEAR(node.localPosition.x, 0.5f, Near);
    EXPECT_EQ(starts, 2);
    // The first callback has run at the start of both loops, the last one only at the end of the
    // first.
    EXPECT_EQ(callbacks, 1);
    world.Step(2);
    EXPECT_EQ(node.localPosition, Vec3(1, 0, 0));
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    Tweens::DelayedCall(0.3f, [&] { ++calls; });
    // 0.25 s is still short of the 0.3 s delay; the next frame reaches 0.375 s.
    world.Step(2);
    EXPECT_EQ(calls, 0);
    world.Step(1);
    EXPECT_EQ(calls, 1);
    world.Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, CurveEaseSamplesTheCurveOverItsOwnLength) {
    float value = 0;
    const engine::Curve smooth{{.time = 0, .value = 0}, {.time = 2, .value = 1}};
    Tweens::Float(Get(value), Set(value), 10.0f, {.duration = 1, .curve = smooth});
    world.Step(2);  // a quarter of the tween: the curve at 0.5 of its 2 s
    // Curve time 0.5 is a quarter of the way between the keys, where the flat-ended segment gives
    // 0.15625, here scaled by the end value 10.
    EXPECT_NEAR(value, 1.5625f, 1e-4f);
}

TEST_F(TweenTest, FailingCallbackIsLoggedAndStopsOnlyItsTween) {
    enum class Failing { Update, Completion, Setter };
    for (const Failing where : {Failing::Update, Failing::Completion, Failing::Setter}) {
        SCOPED_TRACE(static_cast<int>(where));
        // Each round logs the same message, so an old entry would otherwise satisfy the check of a
        // later round.
        world.log().Clear();
        float value = 0, bystander = 0;
        bool completed = false;
        const auto fail = [](bool now) {
            if (now) throw std::runtime_error("the tray is gone");
        };
        Tweens::Float(Get(value),
                      [&](float v) {
                          // Throws before the assignment, so in this round the value remains 0.
                          fail(where == Failing::Setter);
                          value = v;
                      },
                      1.0f,
                      {.duration = 0.25f,
                       .ease = Ease::Linear,
                       .tag = "Boom",
                       .onUpdate = [&] { fail(where == Failing::Update); },
                       .onComplete =
                           [&] {
                               fail(where == Failing::Completion);
                               completed = true;
                           }});
        Tweens::Float(Get(bystander), Set(bystander), 1.0f, {.duration = 0.25f});
        world.Step(3);

        EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Exception in tween 'Boom': the tray is gone"));
        EXPECT_FALSE(completed);
        // A failing update stops the tween after its first frame, when the setter has already
        // stored 0.5. A failing completion comes after the end value 1 was set.
        EXPECT_EQ(value, where == Failing::Update ? 0.5f : where == Failing::Completion ? 1.0f : 0.0f);
        // An exception ends only the tween it came from: this one, in the same passes, still
        // reaches its end.
        EXPECT_EQ(bystander, 1.0f);
        EXPECT_EQ(Running(), 0u);
    }
}

}  // namespace
