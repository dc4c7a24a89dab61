/*
 * Builds a menu with two notification badges and checks what each shows after targets or plain
 * numbers are pushed and pulled. The panel badge's passValue points to the menu badge, so what is
 * pushed on the panel also reaches the menu. Expectations go through Shown, which gives the
 * badge's text while its icon is active and "hidden" otherwise. The scene builder fills the
 * handles, so they can be used only once the fixture has loaded the scene.
 */
#include "game/rewards/NotiReward.h"

#include "engine/scene/SceneManager.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// A panel badge chained to the menu badge, and two gift packs to announce.
class NotiRewardTest : public testing::Test {
protected:
    NotiRewardTest() {
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            menu = &Badge(scene, "MenuBadge");
            panel = &Badge(scene, "PanelBadge");
            panel->passValue = menu;
            packA = &scene.CreateNode("PackA");
            packB = &scene.CreateNode("PackB");
        });
        engine::SceneManager::LoadScene("Menu");
        world.Step();
    }
    static game::NotiReward& Badge(engine::Scene& scene, const std::string& name) {
        engine::Node& root = scene.CreateNode(name);
        // Inactive until icon and text are set, so the badge first becomes active with both
        // references in place.
        root.SetActive(false);
        engine::Node& dot = root.CreateChild("Dot");
        engine::Node& number = dot.CreateChild("Number");
        game::NotiReward& badge = root.AddComponent<game::NotiReward>();
        badge.icon = &dot;
        badge.text = &number.AddComponent<engine::Text>();
        root.SetActive(true);
        return badge;
    }
    static std::string Shown(const game::NotiReward& badge) {
        return badge.icon->activeSelf() ? badge.text->text : "hidden";
    }

    testing_support::GameWorld world;
    engine::Handle<game::NotiReward> menu, panel;
    engine::Handle<engine::Node> packA, packB;
};

TEST_F(NotiRewardTest, PushAndPullReachUpTheChainAndCountATargetOnce) {
    EXPECT_EQ(Shown(*panel), "hidden");
    EXPECT_EQ(Shown(*menu), "hidden");
    panel->PushNoti(*packA);
    panel->PushNoti(*packB);
    menu->PushNoti(*packA);  // the same pack announced on the menu itself
    EXPECT_EQ(Shown(*panel), "2");
    EXPECT_EQ(Shown(*menu), "2");
    // The menu got packA twice, through the chain and directly, but holds it once, so a single
    // pull takes it from 2 to 1.
    panel->PullNoti(*packA);
    EXPECT_EQ(Shown(*panel), "1");
    EXPECT_EQ(Shown(*menu), "1");
    menu->PullNoti(*packA);  // not there any more: nothing changes
    EXPECT_EQ(Shown(*menu), "1");
    // Without an argument the pull clears what is left, here packB, on the panel and up the chain.
    panel->PullNoti();
    EXPECT_EQ(Shown(*panel), "hidden");
    EXPECT_EQ(Shown(*menu), "hidden");
}

TEST_F(NotiRewardTest, AnOnlyBadgeShowsTheNumberSetFromOutside) {
    menu->type = game::NotiReward::TypeNotification::Only;
    panel->type = game::NotiReward::TypeNotification::Only;
    // With both badges set to Only, the 3 goes up the chain as it is, and a later 0 hides both.
    panel->PushNoti(3);
    EXPECT_EQ(Shown(*panel), "3");
    EXPECT_EQ(Shown(*menu), "3");
    panel->PushNoti(0);
    EXPECT_EQ(Shown(*panel), "hidden");
    EXPECT_EQ(Shown(*menu), "hidden");
}

TEST_F(NotiRewardTest, AChainConfiguredIntoALoopStops) {
    // Menu now passes to panel and panel to menu. A push that followed passValue without an end
    // would never return, and one that went round twice must still not count packA again.
    menu->passValue = panel;
    panel->PushNoti(*packA);
    EXPECT_EQ(Shown(*panel), "1");
    EXPECT_EQ(Shown(*menu), "1");
}

}  // namespace
