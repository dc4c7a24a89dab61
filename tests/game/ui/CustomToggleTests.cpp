/*
 * Drives a toggle button and a punching button with real touches and checks what a player would
 * notice: the list, the tint, the events and the scale. The fixture loads a small menu scene whose
 * builder leaves handles to its parts, and both tests read those parts between frames. Touches are
 * played out as frames run, so a tap has to be followed by steps before its effect can be checked.
 */
#include "game/ui/CustomToggle.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonAnimation.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A drop-down button with its hidden list, and a plain punching button; frames of 1/60 s.
class CustomToggleTest : public testing::Test {
protected:
    CustomToggleTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Node& drop = canvas.CreateChild("Languages");
            engine::RectTransform::Of(drop).SetAnchoredPosition({0, 300});
            image = &drop.AddComponent<engine::Image>();
            engine::Node& list = canvas.CreateChild("List");
            list.SetActive(false);
            toggle = &drop.AddComponent<game::CustomToggle>();
            toggle->target = &list;
            toggle->targetAnimation = true;
            toggle->toggleImage = image.Get();
            toggle->onEvent.AddListener([this] { events.push_back("on"); });
            toggle->offEvent.AddListener([this] { events.push_back("off"); });
            engine::Node& plain = canvas.CreateChild("Play");
            engine::RectTransform::Of(plain).SetAnchoredPosition({0, -300});
            plain.AddComponent<engine::Image>();
            button = &plain.AddComponent<engine::Button>();
            plain.AddComponent<game::ButtonAnimation>();
        });
        engine::SceneManager::LoadScene("Menu");
        world.Step();
    }
    // Takes one frame for the press and one for the release that clicks. The screen centre is
    // (540, 960), so the button anchored at (0, 300) is hit at (540, 1260) and the one at (0,
    // -300) at (540, 660).
    void TapAt(engine::Vec2 point) {
        world.Touch().Press(0, point).Release(0);
        world.Step(2);
    }

    // Declared first, so the engine exists before the constructor body uses it and is destroyed
    // after the handles.
    testing_support::GameWorld world;
    engine::Handle<engine::Image> image;
    engine::Handle<game::CustomToggle> toggle;
    engine::Handle<engine::Button> button;
    std::vector<std::string> events;
};

TEST_F(CustomToggleTest, EachTapFlipsTheListTintsTheButtonAndSaysWhichWay) {
    engine::Node& list = *toggle->target;
    TapAt({540, 1260});
    EXPECT_TRUE(list.activeSelf());
    EXPECT_EQ(image->color, toggle->disableColor) << "tinted while its list is out";
    EXPECT_LT(list.localScale.value().x, 1.0f) << "the list grows in from half size";
    // A quarter of a second is 15 frames, by which time the growth must be over.
    world.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(list.localScale.value().x, 1.0f);
    TapAt({540, 1260});
    EXPECT_FALSE(list.activeSelf());
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
}

TEST_F(CustomToggleTest, AButtonSwellsOnceAndComesBackWhileItsClickRunsAtOnce) {
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    world.Touch().Press(0, {540, 660}).Release(0);
    world.Step(2);
    EXPECT_EQ(clicks, 1) << "in the release frame, not after the punch";
    // Both start outside the expected range of 1 to 1.2, so the first sampled frame replaces them.
    float biggest = 0;
    float smallest = 2;
    // Samples frame by frame, because the swell is gone again by the last check.
    for (int frame = 0; frame < 15; ++frame) {
        world.Step();
        biggest = std::max(biggest, button->node().localScale.value().x);
        smallest = std::min(smallest, button->node().localScale.value().x);
    }
    EXPECT_GT(biggest, 1.1f) << "a visible swell towards 1.2";
    EXPECT_LE(biggest, 1.2f);
    EXPECT_GE(smallest, 1.0f) << "one swell, no swing below its size";
    EXPECT_FLOAT_EQ(button->node().localScale.value().x, 1.0f);
}

}  // namespace
