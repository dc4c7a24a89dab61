/*
 * Runs the level interface's transitions on a small scene built in code. The scene callback fills
 * the manager's fields and hands handles out to the test body, which slides the bottom group away
 * and back and then switches to the completed layout twice.
 */
#include "game/levels/UIManager.h"

#include "engine/ui/RectTransform.h"
#include "game/levels/UITranslate.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(UIManagerTest, SideGroupsSlideAwayAndBackAndCompletionSwapsTheLayout) {
    testing_support::GameWorld world;
    engine::Handle<game::UIManager> ui;
    engine::Handle<engine::Node> replay, light, tray, done;
    engine::Handle<game::UITranslate> bottom;
    // The handles are filled when this callback runs during the scene load, so they can be used
    // only after the load and the steps that follow it.
    engine::SceneManager::Register("Main Scene", [&](engine::Scene& scene) {
        engine::Node& root = scene.CreateNode("UIManager");
        game::UIManager& manager = root.AddComponent<game::UIManager>();
        engine::Node& bar = root.CreateChild("Bottom");
        engine::RectTransform::Of(bar).SetAnchoredPosition({0, 200});
        game::UITranslate& slide = bar.AddComponent<game::UITranslate>();
        // This is an offset from the starting place, not a position: 200 - 600 gives the -400
        // expected after Hiden, and Show returns to 200.
        slide.to = {0, -600};
        manager.bottom = &slide;
        replay = &root.CreateChild("Replay");
        light = &root.CreateChild("Light");
        tray = &root.CreateChild("Tray");
        done = &root.CreateChild("Done");
        done->SetActive(false);
        manager.replayButton = replay;
        manager.light = light;
        manager.completeDeactive = {tray};
        manager.completeActive = {done};
        ui = &manager;
        bottom = &slide;
    });
    engine::SceneManager::LoadScene("Main Scene");
    world.Step(2);

    int finished = 0;
    bottom->onFinish.Add(&finished, [&finished] { ++finished; });
    ui->Hiden();
    world.StepSeconds(0.5);
    EXPECT_EQ(engine::RectTransform::Of(bottom->node()).anchoredPosition(), engine::Vec2(0, -400));
    EXPECT_EQ(finished, 1);
    ui->Show();
    world.StepSeconds(0.5);
    EXPECT_EQ(engine::RectTransform::Of(bottom->node()).anchoredPosition(), engine::Vec2(0, 200));

    // With false the replay button, active until now, must go; with true it must come back. The
    // other three nodes end up the same either way.
    for (const bool replayed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "replay " << replayed);
        ui->DeactiveWhenComplete(replayed);
        EXPECT_EQ(replay->activeSelf(), replayed);
        EXPECT_FALSE(light->activeSelf());
        EXPECT_FALSE(tray->activeSelf());
        EXPECT_TRUE(done->activeSelf());
    }
}

}  // namespace
