/*
 * Follows a toggle's knob frame by frame from its off stop to its on stop. The fixture builds the
 * switch in a scene and keeps handles to the toggle and its animation. Setting the toggle starts
 * the movement, and stepping frames carries it on. Position, scale, colour and icons are read
 * during the movement and again after it.
 */
#include "game/ui/ToggleAnimation.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A switch that starts off, its knob at the left stop; frames of 1/60 s.
class ToggleAnimationTest : public testing::Test {
protected:
    // The builder runs while the scene loads, so the handles are empty until then; the step
    // afterwards lets the animation place the knob.
    ToggleAnimationTest() {
        engine::SceneManager::Register("Settings", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Node& track = canvas.CreateChild("Music");
            track.AddComponent<engine::Image>();
            toggle = &track.AddComponent<engine::Toggle>();
            engine::Node& left = track.CreateChild("Off");
            left.localPosition = engine::Vec3(-40, 0, 0);
            engine::Node& right = track.CreateChild("On");
            right.localPosition = engine::Vec3(40, 0, 0);
            engine::Node& knob = track.CreateChild("Knob");
            knob.AddComponent<engine::Image>();
            engine::Node& onIcon = track.CreateChild("OnIcon");
            engine::Node& offIcon = track.CreateChild("OffIcon");
            auto& created = track.AddComponent<game::ToggleAnimation>();
            // 18 frames of 1/60 s. The test's frame counts depend on it.
            created.duration = 0.3f;
            created.onTarget = &right;
            created.offTarget = &left;
            created.point = &knob;
            created.graphicOn = &onIcon;
            created.graphicOff = &offIcon;
            animation = &created;
        });
        engine::SceneManager::LoadScene("Settings");
        world.Step();
    }
    engine::Node& Knob() const { return *animation->point; }
    engine::Color KnobColour() const { return Knob().GetComponent<engine::Image>()->color; }

    testing_support::GameWorld world;
    engine::Handle<engine::Toggle> toggle;
    engine::Handle<game::ToggleAnimation> animation;
};

TEST_F(ToggleAnimationTest, TheKnobSlidesAcrossAndTakesTheNewLookOnlyWhenItArrives) {
    EXPECT_FLOAT_EQ(Knob().localPosition.value().x, -40.0f) << "placed by the state at start";
    EXPECT_EQ(KnobColour(), animation->offColor);
    EXPECT_TRUE(animation->graphicOff->activeSelf());
    EXPECT_FALSE(animation->graphicOn->activeSelf());

    toggle->SetIsOn(true);
    // Checked before a frame is stepped: the change is handled inside SetIsOn.
    EXPECT_TRUE(world.log().Contains("change value"));
    // Starts below the knob's resting height of 1, and `lowest` starts at it, so a knob that kept
    // its size would fail both checks.
    float tallest = 0;
    float lowest = 1;
    // 20 frames are about 0.33 s, longer than `duration`, and the old colour must still hold. The
    // whole movement therefore takes longer than `duration`, and the 0.2 s stepped later lets it
    // finish.
    for (int frame = 0; frame < 20; ++frame) {
        world.Step();
        tallest = std::max(tallest, Knob().localScale.value().y);
        lowest = std::min(lowest, Knob().localScale.value().y);
        EXPECT_EQ(KnobColour(), animation->offColor) << "frame " << frame << ": the old look while it moves";
    }
    EXPECT_NEAR(tallest, game::ToggleAnimation::StretchHeight, 1e-3f) << "it stretches first";
    EXPECT_NEAR(lowest, animation->scale.y, 0.02f) << "and squashes half way across";
    world.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Knob().localPosition.value().x, 40.0f);
    // The stretch and squash must leave no trace once the knob is at rest.
    EXPECT_EQ(Knob().localScale.value(), engine::Vec3(1.0f));
    EXPECT_EQ(KnobColour(), animation->onColor);
    EXPECT_TRUE(animation->graphicOn->activeSelf());
    EXPECT_FALSE(animation->graphicOff->activeSelf());
}

}  // namespace
