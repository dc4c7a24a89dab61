/*
 * Checks an entrance that shifts two buttons away from their places and slides them home in turn.
 * The fixture builds the panel hidden, so a test starts the entrance by activating it and then
 * reads the buttons' heights as time passes.
 */
#include "game/ui/SequenceAnimation.h"

#include "engine/scene/SceneManager.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// Two buttons that slide in from below, one after the other, after a pause of 0.2 s; frames of 0.05 s.
class SequenceAnimationTest : public testing::Test {
protected:
    SequenceAnimationTest() {
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            engine::Node& panel = scene.CreateNode("Panel");
            panel.SetActive(false);
            engine::Node& play = panel.CreateChild("Play");
            play.localPosition = engine::Vec3(0, 100, 0);
            engine::Node& shop = panel.CreateChild("Shop");
            shop.localPosition = engine::Vec3(0, -100, 0);
            auto& entrance = panel.AddComponent<game::SequenceAnimation>();
            entrance.delay = 0.2f;
            // After the pause of 0.2 s Play moves until 0.5 s and Shop until 0.8 s.
            entrance.customSequence = {{.from = {0, -500}, .duration = 0.3f, .target = &play},
                                       {.from = {0, -500}, .duration = 0.3f, .target = &shop}};
            root = &panel;
        });
        engine::SceneManager::LoadScene("Menu");
        world.Step();
    }
    float Y(const char* name) const { return root->FindChild(name)->localPosition.value().y; }

    testing_support::GameWorld world{{.frameSeconds = 0.05}};
    engine::Handle<engine::Node> root;
};

TEST_F(SequenceAnimationTest, ElementsSlideHomeOneAfterAnotherAndHidingPutsThemHome) {
    root->SetActive(true);
    // The shift is there before any frame runs: 100 - 500 = -400 for Play and -100 - 500 = -600
    // for Shop.
    EXPECT_FLOAT_EQ(Y("Play"), -400.0f) << "shifted from its place";
    EXPECT_FLOAT_EQ(Y("Shop"), -600.0f);
    // At 0.35 s Play is half way through its time and Shop has 0.15 s to wait.
    world.StepSeconds(0.35);
    EXPECT_GT(Y("Play"), -400.0f) << "the first is on its way";
    EXPECT_FLOAT_EQ(Y("Shop"), -600.0f) << "the second waits its turn";
    // 0.85 s in all, just past the end of the sequence.
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Y("Play"), 100.0f);
    EXPECT_FLOAT_EQ(Y("Shop"), -100.0f);

    root->SetActive(false);
    root->SetActive(true);
    // Still within the pause, so both buttons are away from home when the panel is hidden.
    world.StepSeconds(0.1);
    root->SetActive(false);
    EXPECT_FLOAT_EQ(Y("Play"), 100.0f) << "a hidden panel's elements stand at home";
    EXPECT_FLOAT_EQ(Y("Shop"), -100.0f);
    root->SetActive(true);
    // An offset added to an unrestored position would give -1100 here.
    EXPECT_FLOAT_EQ(Y("Shop"), -600.0f) << "the next entrance starts from the same place";
}

}  // namespace
