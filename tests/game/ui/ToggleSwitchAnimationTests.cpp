/*
 * Checks a bar of five tabs: the widths it gives them, where its marker lands and which swipes
 * change the tab. The fixture builds the bar, a hidden blocking panel and an area with its own
 * paging, and gives them to the switcher. Tabs are chosen through OpenTab or by a scripted swipe,
 * and after some frames the tests read CurrentTab and the rectangles.
 */
#include "game/ui/ToggleSwitchAnimation.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/levels/MenuTabs.h"
#include "game/ui/FocusButton.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr float BarWidth = 1080;

// A full-width bar of five tabs in a row with a focus marker, a blocking panel (hidden) and an
// area that pages by itself.
class ToggleSwitchAnimationTest : public testing::Test {
protected:
    ToggleSwitchAnimationTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Node& bar = canvas.CreateChild("TabBar");
            engine::RectTransform::Of(bar).SetSizeDelta({BarWidth, 200});
            auto& group = bar.AddComponent<engine::ToggleGroup>();
            group.allowSwitchOff = false;
            engine::Node& marker = bar.CreateChild("Focus");
            engine::RectTransform::Of(marker).SetSizeDelta({100, 180});
            marker.AddComponent<game::FocusButton>();
            engine::Node& row = bar.CreateChild("Tabs");
            engine::RectTransform::Of(row).SetSizeDelta({BarWidth, 200});
            // The switcher sets the tab widths, so the row must not stretch them to fit.
            row.AddComponent<engine::HorizontalRow>().fitWidth = false;
            for (int id = 0; id < game::MenuTab::Count; ++id) {
                engine::Node& tab = row.CreateChild("Tab " + std::string(game::MenuTab::Name(id)));
                engine::RectTransform::Of(tab).SetSizeDelta({200, 150});
                tab.AddComponent<engine::Image>();
                auto& toggle = tab.AddComponent<engine::Toggle>();
                toggle.SetGroup(&group);
                auto& button = tab.AddComponent<game::SuperToggle>();
                button.id = id;
                button.toggle = &toggle;
                button.animation = true;
            }
            engine::Node& blocking = canvas.CreateChild("Blocking");
            // Hidden at first, so that swipes get through until a test shows it.
            blocking.SetActive(false);
            engine::Node& owner = canvas.CreateChild("Store");
            engine::RectTransform& ownerRect = engine::RectTransform::Of(owner);
            ownerRect.SetSizeDelta({1080, 300});
            // Covers y 1410 to 1710 on the screen: a swipe from y 1560 starts inside it and one
            // from y 960 does not.
            ownerRect.SetAnchoredPosition({0, 600});
            auto& created = bar.AddComponent<game::ToggleSwitchAnimation>();
            created.content = &engine::RectTransform::Of(row);
            created.focus = &engine::RectTransform::Of(marker);
            created.maskSwipe.emplace_back(&blocking);
            created.swipeOwners.emplace_back(&owner);
            tabs = &created;
        });
        engine::SceneManager::LoadScene("Menu");
        world.Step(2);
    }
    int Chosen() const { return tabs->CurrentTab(); }
    void Swipe(engine::Vec2 from, engine::Vec2 by) {
        world.Touch().Swipe(0, from, from + by, 5);
        // Five frames of movement plus three for the press, the release and the reaction.
        world.Step(8);
    }

    testing_support::GameWorld world;
    engine::Handle<game::ToggleSwitchAnimation> tabs;
};

TEST_F(ToggleSwitchAnimationTest, TheChosenTabIsWiderAndTheMarkerLandsOnIt) {
    ASSERT_EQ(tabs->buttons.size(), 5u);
    // An even share is 1080 / 5 = 216, and the chosen tab gets one and a half, 324. The other four
    // split the remaining 756 into 189 each, so the bar stays exactly full.
    const float chosen = BarWidth / 5 * 1.5f;
    EXPECT_FLOAT_EQ(tabs->focus->sizeDelta().x, chosen);
    tabs->OpenTab(3);
    // Long enough for the widths and the marker to come to rest.
    world.StepSeconds(0.6);
    EXPECT_EQ(Chosen(), 3);
    const engine::RectTransform& third = *tabs->tabs[3];
    EXPECT_NEAR(third.sizeDelta().x, chosen, 1e-3f);
    EXPECT_NEAR(tabs->tabs[0]->sizeDelta().x, (BarWidth - chosen) / 4, 1e-3f);
    // Compared as world positions because the marker and the tabs have different parents, so their
    // local positions don't match.
    const engine::Vec3 marker = tabs->focus->node().position();
    const engine::Vec3 button = third.node().position();
    EXPECT_NEAR(marker.x, button.x, 1e-2f) << "on the button where it ended, not where it started";
    EXPECT_NEAR(marker.y, button.y, 1e-2f);
}

TEST_F(ToggleSwitchAnimationTest, SideSwipesStepThroughTheTabsAndWrapAtBothEnds) {
    struct Row {
        const char* what;
        int from;
        engine::Vec2 by;
        int to;
    };
    // Tabs count from 0 to 4, so a step on from 4 gives 0 and a step back from 0 gives 4. A move
    // of (-300, -100) slopes about 18 degrees and still counts as sideways, while (300, 300) at 45
    // degrees does not.
    const Row rows[] = {
        {"left: next", 1, {-300, 0}, 2},
        {"left on the last: the first", 4, {-300, 0}, 0},
        {"right: previous", 2, {300, 0}, 1},
        {"right on the first: the last", 0, {300, 0}, 4},
        {"slanted 45 degrees: nothing", 2, {300, 300}, 2},
        {"a little down the slope still counts", 2, {-300, -100}, 3},
        {"up: nothing", 2, {0, 300}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Sets the start tab afresh, so a row doesn't depend on where the one before it ended.
        tabs->OpenTab(row.from);
        world.Step();
        Swipe({540, 960}, row.by);
        EXPECT_EQ(Chosen(), row.to);
    }
}

TEST_F(ToggleSwitchAnimationTest, ABlockingPanelOrAnAreaThatPagesItselfKeepsTheTab) {
    tabs->OpenTab(2);
    world.Step();
    tabs->maskSwipe[0]->SetActive(true);
    Swipe({540, 960}, {-300, 0});
    EXPECT_EQ(Chosen(), 2) << "under a blocking panel";
    // Hidden again, so that the next swipe can be held back by nothing but its starting point.
    tabs->maskSwipe[0]->SetActive(false);
    Swipe({540, 1560}, {-300, 0});
    EXPECT_EQ(Chosen(), 2) << "started on the store's pages";
    // The same swipe with nothing in its way. It shows that the two before it were really blocked
    // and not just too weak to count.
    Swipe({540, 960}, {-300, 0});
    EXPECT_EQ(Chosen(), 3);
}

}  // namespace
