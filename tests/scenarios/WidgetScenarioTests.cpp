// The interface widgets the way a player meets them, through scripted touches: swiping across the
// menu's pages changes tab, the shop's item pages slide with flicks and settle on a page, a flick
// that starts on an offer pages the shop without buying anything, and the light-up dialog of a
// finished building pops open and shrinks away.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/rewards/AniNoti.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/MenuScene.h"
#include "game/ui/SwipeControl.h"
#include "tests/game/support/GameWorld.h"
#include "tests/scenarios/ShippedLevels.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// The shipped catalogue's menu on a 1080 x 1920 screen, for a player past the tutorial.
class WidgetMenu : public testing_support::GameWorld {
public:
    // The tutorial's mark is stored before the menu scene is loaded, and the constructor returns
    // only once the launch has settled, so a test can start with a touch at once.
    WidgetMenu() {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Step();
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(game::FindContentFolder());
        EXPECT_THAT(catalogue.problems, testing::IsEmpty());
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        engine::SceneManager::LoadScene(std::string(game::MenuScene::Name));
        Settle();
    }
    void Settle() { SettleLaunch(); }
    // Returns with the interface at rest, so the tests can compare positions exactly. A scene
    // without a pager skips the wait, and a pager that never comes to rest is given up after 300
    // frames.
    void Play(const std::string& text) {
        PlayToEnd(text, "scenario");
        Settle();
        // The shop's pages may still be sliding onto their page.
        if (const auto* pager = engine::SceneManager::FindAny<game::SwipeControl>())
            for (int i = 0; i < 300 && pager->state() != game::SwipeControl::State::Idle; ++i) Step();
    }
    // Taken from the same state line that a script's reader gets. If the line has no menu_tab the
    // conversion to a string throws, so a missing field cannot pass for an empty name.
    static std::string Tab() { return nlohmann::json::parse(game::StateLine())["menu_tab"]; }
    // Only for use while the shop is open, as the pager must exist; the reference stays in use
    // across several scripts.
    static game::SwipeControl& Pager() {
        auto* pager = engine::SceneManager::FindAny<game::SwipeControl>();
        EXPECT_NE(pager, nullptr);
        return *pager;
    }
    /// Script lines that press at `from` on the screen, move `dx` pixels sideways over `frames`
    /// frames and release.
    static std::string Drag(engine::Vec2 from, float dx, int frames) {
        // The y value is used twice, so the finger moves exactly sideways. From (540, 900) with dx
        // -300 over 5 frames the lines are "press 540 900", "move 240 900 5" and "release".
        return fmt::format("press {0} {1}\nmove {2} {1} {3}\nrelease\n", from.x, from.y, from.x + dx, frames);
    }
    // Gives the centre in screen coordinates, which is what the scripted touches expect, and not
    // in the node's own.
    static engine::Vec2 CentreOf(const std::string& name) {
        engine::Node* node = engine::SceneManager::FindNode(name);
        EXPECT_NE(node, nullptr) << name;
        const engine::RectTransform& rect = engine::RectTransform::Of(*node);
        return rect.LocalToScreen(rect.rect().center());
    }
};

TEST(WidgetScenarioTest, SwipingAcrossThePagesChangesTabAndWrapsRound) {
    WidgetMenu menu;
    ASSERT_EQ(WidgetMenu::Tab(), "MyWorld");
    menu.Play("swipe left 300 5\n");
    EXPECT_EQ(WidgetMenu::Tab(), "House") << "the next tab";
    // From House the first swipe goes back to MyWorld and the second on to Journey.
    menu.Play("swipe right 300 5\nswipe right 300 5\n");
    EXPECT_EQ(WidgetMenu::Tab(), "Journey");
    // One swipe reaches the first tab and the next has nothing before it, so it wraps round to the
    // last.
    menu.Play("swipe right 300 5\nswipe right 300 5\n");
    EXPECT_EQ(WidgetMenu::Tab(), "Shop") << "right of the first tab is the last";
    menu.Play("swipe up 300 5\n");
    EXPECT_EQ(WidgetMenu::Tab(), "Shop") << "a swipe up is no tab swipe";
}

TEST(WidgetScenarioTest, TheShopPagesSlideWithFlicksAndSettleOnAPage) {
    WidgetMenu menu;
    menu.Play("menu-tab Shop\n");
    game::SwipeControl& pager = WidgetMenu::Pager();
    // Five offers at three a page fill one page and part of a second, and the part counts as a
    // page.
    ASSERT_EQ(pager.pageCount(), 2) << "five offers, three a page";
    const engine::Vec2 middle = WidgetMenu::CentreOf("ItemStore");
    // The resting place of the first page is measured and not taken to be 0; the second page then
    // rests one page width to the left of it.
    const float stripStart = pager.stripRect->anchoredPosition().x;
    const float pageWidth = pager._pagePositions[1].x;

    // 300 pixels over 40 frames is 7.5 a frame, too slow for a flick, so the distance decides, and
    // it is less than half a page.
    menu.Play(WidgetMenu::Drag(middle, -300, 40));
    EXPECT_EQ(pager.currentPage(), 0) << "a slow, short drag settles back on the nearest page";
    EXPECT_FLOAT_EQ(pager.stripRect->anchoredPosition().x, stripStart);

    // The same 300 pixels over 5 frames is 60 a frame. Only the speed differs from the drag
    // before, so the speed is what turns the page.
    menu.Play(WidgetMenu::Drag(middle, -300, 5));
    EXPECT_EQ(pager.currentPage(), 1) << "a quick flick turns one page";
    EXPECT_FLOAT_EQ(pager.stripRect->anchoredPosition().x, stripStart - pageWidth);
    EXPECT_EQ(WidgetMenu::Tab(), "Shop") << "the flick paged the shop, not the menu";
    EXPECT_TRUE(pager.previous->node().activeSelf());
    EXPECT_FALSE(pager.next->node().activeSelf()) << "no arrow past the last page";

    // At 17.5 pixels a frame this is a drag and not a flick, and its 700 pixels to the right bring
    // the first page back into the greater part of the view.
    menu.Play(WidgetMenu::Drag(middle, 700, 40));
    EXPECT_EQ(pager.currentPage(), 0) << "a slow drag past half a page settles on the page it shows most";
    menu.Play("tap StoreNext\n");
    EXPECT_EQ(pager.currentPage(), 1);
    menu.Play("tap StorePrevious\n");
    EXPECT_EQ(pager.currentPage(), 0);
}

TEST(WidgetScenarioTest, AFlickThatStartsOnAnOfferBuysNothing) {
    WidgetMenu menu;
    // With no coins an attempt to buy shows a toast, and the test uses that toast as its sign that
    // a purchase was tried.
    game::SaveSystem::SaveInt(game::StorageSaveKey::Coin, 0);
    menu.Play("menu-tab Shop\n");
    // The press lands in the middle of the offer's button, so the same touch could be taken for a
    // tap on it; the movement has to rule that out.
    menu.Play(WidgetMenu::Drag(WidgetMenu::CentreOf("HintPack"), -300, 5));
    EXPECT_EQ(WidgetMenu::Pager().currentPage(), 1);
    ASSERT_NE(game::AniNoti::Instance(), nullptr);
    EXPECT_FALSE(game::AniNoti::Instance()->IsToastShown()) << "no purchase was tried";
    // Flicks back to the first page, where the offer is, before it can be tapped.
    menu.Play(WidgetMenu::Drag(WidgetMenu::CentreOf("ItemStore"), 300, 5));
    menu.Play("tap HintPack\n");
    EXPECT_TRUE(game::AniNoti::Instance()->IsToastShown()) << "a plain tap still buys";
}

class LightUpDialogScenarioTest : public testing_support::ShippedLevels {
public:
    // Runs after the base class has set up the catalogue and before a test opens a world, so the
    // tutorial does not lock the parts.
    LightUpDialogScenarioTest() { engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1); }
    // Reads x alone and lets it stand for the size of the whole dialog.
    static float Scale(const engine::Node& node) { return node.localScale.value().x; }
};

TEST_F(LightUpDialogScenarioTest, TheOfferPopsOpenAndShrinksAwayOverFrames) {
    engine::Prefs::SetInt(game::LightItUpPrefKey::FirstTimeLight,
                          1);  // past the free first light, so it can be declined
    VisitOnePartShort("cottage");
    // All parts but the last are saved as placed, so this single drag finishes the building and
    // brings the dialog.
    PlayParts({game::ReadPlayState().ids.back()});
    // Stops at the first frame that shows the dialog, so that the first sample catches it near its
    // largest size. Waiting a fixed time could miss the pop.
    for (int i = 0; i < 600 && !Shown("LightPanel"); ++i) Step();
    engine::Node* dialog = engine::SceneManager::FindNode("LightPanel");
    ASSERT_NE(dialog, nullptr);
    std::vector<float> opening{Scale(*dialog)};
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        opening.push_back(Scale(*dialog));
    }
    EXPECT_GT(opening.front(), 1.1f) << "it starts larger than its size";
    // Sorted when read backwards means never growing when read forwards. Equal neighbours are
    // allowed, so the samples may rest at 1 once the pop is over.
    EXPECT_TRUE(std::is_sorted(opening.rbegin(), opening.rend())) << "and only shrinks to it";
    EXPECT_FLOAT_EQ(opening.back(), 1.0f);

    StepSeconds(1.0);
    // The tap includes two frames after the release, so the dialog is already part of the way down
    // when its size is read.
    Tap("NoThanks");
    ASSERT_TRUE(dialog->activeSelf()) << "still shrinking";
    const float closing = Scale(*dialog);
    EXPECT_GT(closing, 0.0f);
    EXPECT_LT(closing, 1.0f);
    // Counted outside the loop so that the number can be checked afterwards: at least one more
    // frame was needed, and the limit of 30 ends the loop if the dialog never closes.
    int frames = 0;
    for (; frames < 30 && dialog->activeSelf(); ++frames) Step();
    EXPECT_GE(frames, 1);
    // The dialog is switched off and not destroyed, so the pointer found earlier can still be
    // asked for its final size.
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FLOAT_EQ(Scale(*dialog), 0.0f);
}

}  // namespace
