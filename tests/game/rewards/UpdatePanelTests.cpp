/*
 * Checks the panel of the loading scene in its two outcomes: with its key stored it stays hidden
 * and the text says "Loading", without the key it opens and reports on the connection. Each test
 * calls Open itself, since the preferences have to be set before the scene is loaded.
 */
#include "game/rewards/UpdatePanel.h"

#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

class UpdatePanelTest : public testing::Test {
protected:
    void Open() {
        engine::SceneManager::Register("Loading", [this](engine::Scene& scene) {
            engine::Node& root = scene.CreateNode("UpdatePanel");
            panel = &root.CreateChild("Panel");
            panel->SetActive(false);
            engine::Node& label = root.CreateChild("Text");
            gate = &root.AddComponent<game::UpdatePanel>();
            gate->panel = panel;
            gate->text = &label.AddComponent<engine::Text>();
        });
        engine::SceneManager::LoadScene("Loading");
        world.Step();
    }
    testing_support::GameWorld world;
    engine::Handle<engine::Node> panel;
    engine::Handle<game::UpdatePanel> gate;
};

TEST_F(UpdatePanelTest, WithItsKeyStoredItOnlySaysLoading) {
    // Stored before Open, so the key is already there when the component starts.
    engine::Prefs::SetInt("update_1.0_image_ok_ban", 1);
    Open();
    world.Step(5);
    EXPECT_EQ(gate->text->text, "Loading");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UpdatePanelTest, WithoutAConnectionThePanelStaysUpSayingSo) {
    Open();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(gate->text->text, "Checking Your Connection");
    // Gives the connection check time to fail, after which the text changes but the panel stays
    // open.
    world.Step(30);
    EXPECT_EQ(gate->text->text, "Fail to connect");
    EXPECT_TRUE(panel->activeSelf()) << "the check is not repeated";
    EXPECT_FALSE(gate->connected);
}

}  // namespace
