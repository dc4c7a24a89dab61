/*
 * Checks the scripted input, which plays queued steps into InputState as frames go by. Steps come
 * from chained calls such as Press and MoveTo, or from text that Append and AppendFile turn into
 * steps. Text is checked in full when it is appended and yields an error string or nothing, while
 * the steps themselves run only as Step advances the frames. The tests play a known number of
 * frames and then compare the input state, the gestures or the log with what the script should
 * have done by then.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/Gestures.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using engine::InputState;
using engine::Key;
using engine::ScriptCommands;
using engine::ScriptedInput;
using engine::ScriptLine;
using engine::Vec2;

class ScriptedInputTest : public testing::Test {
protected:
    testing_support::TestWorld world;
    ScriptedInput& script = world.Touch();
    InputState& input = world.engine().input();
};

// The move covers 200 pixels in 4 frames, 50 a frame, and ends on its target in frame 5. The
// release takes frame 6, key back presses Escape in frame 7 and lifts it in frame 8, and frames 1
// leaves frame 9 empty, so the log line comes in the tenth.
TEST_F(ScriptedInputTest, ScriptTextPlaysTouchesAndKeysFrameByFrame) {
    const char* text =
        "# drag the finger up, then go back\n"
        "press 100 200\n"
        "\n"
        "move 100 400 4\n"
        "release\n"
        "key back\n"
        "frames 1\n"
        "log   dragged up\n";
    ASSERT_EQ(script.Append(text, "drag.txt"), std::nullopt);
    struct Frame {
        bool down, held, up;
        Vec2 pointer;
        bool escapeDown, escapeUp;
    };
    const Frame frames[] = {
        {true, true, false, {100, 200}, false, false},   {false, true, false, {100, 250}, false, false},
        {false, true, false, {100, 300}, false, false},  {false, true, false, {100, 350}, false, false},
        {false, true, false, {100, 400}, false, false},  {false, false, true, {100, 400}, false, false},
        {false, false, false, {100, 400}, true, false},  {false, false, false, {100, 400}, false, true},
        {false, false, false, {100, 400}, false, false},
    };
    int number = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << ++number);
        EXPECT_FALSE(script.finished());
        world.Step();
        EXPECT_EQ(input.pointerDown(), f.down);
        EXPECT_EQ(input.pointerHeld(), f.held);
        EXPECT_EQ(input.pointerUp(), f.up);
        EXPECT_EQ(input.pointerPosition(), f.pointer);
        EXPECT_EQ(input.keyDown(Key::Escape), f.escapeDown);
        EXPECT_EQ(input.keyUp(Key::Escape), f.escapeUp);
    }
    EXPECT_FALSE(world.log().Contains("dragged up")) << "the log line comes after the wait";
    EXPECT_FALSE(script.finished());
    world.Step();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "dragged up"));
    EXPECT_TRUE(script.finished());
}

// Each finger moves 25 pixels a frame, so the distance goes 100, 150, 200. The scale compares
// neighbouring frames: 150 / 100 first, then 200 / 150 rather than 200 / 100.
TEST_F(ScriptedInputTest, AndMovesSeveralFingersInTheSameFrames) {
    ASSERT_EQ(script.Append("press 0 200 500\n"
                            "and press 1 300 500\n"
                            "move 0 150 500 2\n"
                            "and move 1 350 500 2\n",
                            "pinch.txt"),
              std::nullopt);
    world.Step(2);
    const engine::FingerFilter all;
    EXPECT_EQ(all.Select().size(), 2u);
    EXPECT_FLOAT_EQ(engine::Gestures::PinchScale(all.Select()), 1.5f);
    world.Step();
    EXPECT_FLOAT_EQ(engine::Gestures::PinchScale(all.Select()), 200.0f / 150.0f);
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedInputWaitTest, WaitTakesTheFramesThatAddUpToItsUnscaledSeconds) {
    struct Row {
        double frameSeconds, wait;
        int frames;
    };
    // 0.7 s is stored a little short as a float frame time: two frames still make 1.4 s.
    for (const Row& row : {Row{1.0 / 60.0, 0.5, 30}, Row{0.7, 1.4, 2}, Row{1.0 / 60.0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "wait " << row.wait << " at " << row.frameSeconds << " s a frame");
        testing_support::TestWorld world({.frameSeconds = row.frameSeconds});
        world.engine().time().timeScale = 0;  // a paused game still plays its script
        ASSERT_EQ(world.Touch().Append(fmt::format("wait {0}\npress 10 10\n", row.wait), "wait.txt"), std::nullopt);
        // At 60 frames a second, 0.5 s takes 30 frames and the press lands in the 31st. A wait of
        // 0 takes no frame, so the press comes in the first one.
        world.Step(row.frames);
        EXPECT_EQ(world.engine().input().touchCount(), 0);
        world.Step();
        EXPECT_TRUE(world.engine().input().pointerDown());
    }
}

TEST_F(ScriptedInputTest, SwipeCommandFlicksFromTheScreenCentre) {
    std::vector<float> angles;
    engine::Gestures::onSwipe().Add(this, [&angles](const engine::Finger& f) {
        angles.push_back(engine::Gestures::SwipeAngle(f));
        EXPECT_EQ(f.startScreenPosition, Vec2(360, 640));
    });
    ASSERT_EQ(script.Append("swipe left\nswipe up 120 3\n", "swipes.txt"), std::nullopt);
    while (!script.finished()) world.Step();
    world.Step();
    // The floats are compared exactly, and the list also shows that the two swipes are raised once
    // each, in script order.
    EXPECT_EQ(angles, (std::vector<float>{-90.0f, 0.0f}));
}

TEST_F(ScriptedInputTest, GameCommandsAddStepsThatRunWhenReached) {
    // A game command that works out its target only when the script reaches it.
    Vec2 target(10, 10);
    ScriptCommands commands;
    // Runs while Append reads the text: an empty return accepts the line, and other text becomes
    // the error message. The target is read inside Call, once the script gets there, so the value
    // set after Append is the one used.
    commands["tap-target"] = [&target](const ScriptLine& line, ScriptedInput& s) -> std::string {
        if (!line.args.empty()) return "expected no arguments";
        s.Call([&target](ScriptedInput& running) { running.Press(0, target).Release(0); });
        return "";
    };
    ASSERT_EQ(script.Append("frames 1\ntap-target\n", "game.txt", commands), std::nullopt);
    target = {70, 80};
    world.Step(2);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), Vec2(70, 80));
    world.Step();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_TRUE(script.finished());

    EXPECT_EQ(script.Append("tap-target now\n", "game.txt", commands), "game.txt:1: tap-target: expected no arguments");
}

TEST_F(ScriptedInputTest, WaitUntilHoldsTheScriptUntilTheGameIsReady) {
    bool ready = false;
    // The second condition never holds, so its limit of 3 frames applies: three frames pass
    // without an error, and in the fourth the error is logged and the release runs.
    script.WaitUntil([&ready] { return ready; }).Press(0, {10, 10}).WaitUntil([] { return false; }, 3).Release(0);
    world.Step(4);
    EXPECT_EQ(input.touchCount(), 0);
    ready = true;
    world.Step();
    EXPECT_TRUE(input.pointerDown()) << "asked in the input phase, the press follows in the same frame";
    world.Step(3);
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "still waiting"));
    world.Step();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "Script step: still waiting after 3 frames; the script goes on"));
}

TEST_F(ScriptedInputTest, BadLinesNameFileLineAndExpectationAndAddNothing) {
    struct Row {
        std::string text;
        std::string error;
    };
    const Row rows[] = {
        {"press 1 2\n# fine so far\n\njump 3\n", "bad.txt:4: unknown command 'jump' (expected one of: frames, key,"},
        {"press 10 abc\n", "bad.txt:1: press: expected press X Y, or FINGER X Y"},
        {"press nan 5\n", "bad.txt:1: press: expected press X Y"},
        {"press -1 5 5\n", "bad.txt:1: press: expected press X Y"},
        {"press 1 2\npress 3 4\n", "bad.txt:2: press: finger 0 is already down"},
        {"press 1 2\nmove 10 20 0\n", "bad.txt:2: move: FRAMES must be 1 or more"},
        {"press 1 2\nmove 10\n", "bad.txt:2: move: expected move X Y [FRAMES], or FINGER X Y FRAMES"},
        {"release 1\n", "bad.txt:1: release: finger 1 is not down"},
        {"mouse-press 5 5 thumb\n", "bad.txt:1: mouse-press: expected mouse-press X Y [left|right|middle]"},
        {"mouse-release\n", "bad.txt:1: mouse-release: left button is not down"},
        {"key jump\n", "bad.txt:1: key: expected key escape|back|"},
        {"wait -1\n", "bad.txt:1: wait: expected wait SECONDS"},
        {"frames 2.5\n", "bad.txt:1: frames: expected frames N"},
        {"swipe sideways\n", "bad.txt:1: swipe: expected swipe left|right|up|down [PIXELS] [FRAMES]"},
        {"log\n", "bad.txt:1: log: expected log TEXT"},
        {"frames 1\nand\n", "bad.txt:2: and: expected a command after it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<std::string> error = script.Append(row.text, "bad.txt");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->substr(0, row.error.size()), row.error) << *error;
        EXPECT_TRUE(script.finished()) << "a bad script adds no steps";
    }
    world.Step();
    EXPECT_EQ(input.touchCount(), 0);

    const std::filesystem::path missing = world.dataDir() / "missing.txt";
    EXPECT_EQ(script.AppendFile(missing), missing.string() + ": the script cannot be read");
    EXPECT_EQ(script.AppendFile(world.dataDir()), world.dataDir().string() + ": the script cannot be read");
    const std::filesystem::path file = world.dataDir() / "level.txt";
    std::ofstream(file) << "press 10 10\r\nrelease\r\nmove 5 5\r\n";
    EXPECT_EQ(script.AppendFile(file), file.string() + ":3: move: finger 0 is not down");
}

TEST_F(ScriptedInputTest, StepsThatMeetTheWrongFingerStateAreSkippedWithAWarning) {
    // Unlike script text, chained calls are not refused when they are added: the wrong finger
    // state shows only when the step runs. The skipped step takes up no frame of its own.
    script.Release(3).Press(0, {5, 5});
    world.Step();
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Warning, "Script step: finger 3 is not down; the step is skipped"));
    EXPECT_TRUE(input.pointerDown()) << "the next step runs in the same frame";
}

}  // namespace
