// The menu the way a player meets it, headless: its tabs, the world list by age, opening worlds of
// every price kind, and coming back from a level.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/building/BuildingKeys.h"
#include "game/building/Inventory.h"
#include "game/core/GameInfo.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/SaveSystem.h"
#include "game/economy/Storage.h"
#include "game/levels/DisplayWorld.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/MenuNotice.h"
#include "game/levels/ScrollEvent.h"
#include "game/levels/WorldButton.h"
#include "game/levels/WorldTreeList.h"
#include "game/localization/Translation.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/NotiReward.h"
#include "game/scenes/BuildingPictures.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/MenuScene.h"
#include "game/services/AdManager.h"
#include "tests/game/support/GameWorld.h"
#include "tests/game/support/HouseAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

/// The shipped catalogue's scenes, with a player who has finished the tutorial.
class Menu : public testing_support::GameWorld {
public:
    // Loads an empty "Boot" scene instead of the menu, so a test can still write prefs and saves
    // between the constructor and Open(). What the menu reads as it is built has to be stored by
    // then.
    explicit Menu(int coins = 0, int diamonds = 0) {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Step();
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(game::FindContentFolder());
        // ASSERT_* returns from the enclosing function, which GoogleTest does not support in a
        // constructor, so a catalogue problem is recorded here and the test runs on.
        EXPECT_THAT(catalogue.problems, testing::IsEmpty());
        worlds = catalogue.worlds;
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        // Both balances are written even when they are 0, so Coins() and Diamonds() find a stored
        // value from the start.
        game::SaveSystem::SaveInt(game::StorageSaveKey::Coin, coins);
        game::SaveSystem::SaveInt(game::StorageSaveKey::Diamond, diamonds);
    }
    // Builds the menu from whatever is stored at this moment. The ASSERT leaves just this helper:
    // a failed open marks the test failed, but the caller carries on with its next line.
    void Open() {
        engine::SceneManager::LoadScene(std::string(game::MenuScene::Name));
        Settle();
        ASSERT_EQ(Scene(), "Menu");
    }
    void Settle() { SettleLaunch(); }
    // Runs a script of commands, each ended by a newline, and then settles, so a scene change
    // started by the last command is over before the caller looks at the result.
    void Play(const std::string& text) {
        PlayToEnd(text, "scenario");
        Settle();
    }
    // Reads the scene at index 0, and gives an empty string when no scene is loaded.
    static std::string Scene() {
        return engine::SceneManager::sceneCount() > 0 ? engine::SceneManager::GetSceneAt(0).name : std::string();
    }
    // Parses a new state line on each call. The result is a snapshot, so a test must call it again
    // after it has changed something.
    static nlohmann::json State() { return nlohmann::json::parse(game::StateLine()); }
    // Finds one world's entry in the state by its iD. An unknown iD gives a null value, which
    // equals neither an object nor false, so the expectations below fail on a missing world
    // instead of passing by accident.
    static nlohmann::json WorldState(const std::string& iD) {
        // The named copy keeps the JSON alive through the loop. Looping over State()["worlds"]
        // directly would leave a reference into a temporary that is already destroyed.
        const nlohmann::json state = State();
        for (const nlohmann::json& w : state["worlds"])
            if (w["iD"] == iD) return w;
        return {};
    }
    // An empty result has two meanings: the loaded scenes hold no MenuNotice, or there is one
    // whose last text is empty.
    static std::string Notice() {
        const auto* notice = engine::SceneManager::FindAny<game::MenuNotice>();
        return notice ? notice->lastText() : std::string();
    }
    // Searches the cards under the world list's node, so it needs the menu scene to be open. It
    // returns null when no card found there carries the iD. Take the pointer again after the menu
    // was left and reopened.
    static game::WorldButton* Card(const std::string& iD) {
        for (game::WorldButton* card : engine::SceneManager::FindNode(std::string(game::MenuScene::WorldList))
                                           ->GetComponentsInChildren<game::WorldButton>(false))
            if (card->world().iD == iD) return card;
        return nullptr;
    }
    /// The flat position of the first row seen under the sticky header.
    static int TopRow(const game::AgeTreeList& tree) {
        const engine::ListView& list = *tree.mLoopListView.Get();
        const float viewTop = list.node().GetComponent<engine::ScrollRect>()->viewport->rect().max.y;
        // Y grows upwards here, so the sticky header's lower edge is the viewport's top minus the
        // header's height, and a row's bottom edge is its top minus its size. The one unit of
        // slack keeps rounding from counting a row that ends right at the line: with the line at
        // 900, a bottom edge at 899.5 is still hidden and one at 898 is seen.
        const float line = viewTop - tree.mStickeyHeadItemHeight;
        for (const engine::ShownRow& row : list.ShownRows())
            if (row.topLeft.y - row.size < line - 1.0f) return row.index;
        return -1;
    }
    // The default of -1 keeps a missing save apart from a real balance of 0.
    static int32_t Coins() { return game::SaveSystem::LoadInt(game::StorageSaveKey::Coin, -1); }
    static int32_t Diamonds() { return game::SaveSystem::LoadInt(game::StorageSaveKey::Diamond, -1); }
    // Returns the whole matching lines of the analytics file in the order they were written. The
    // match is plain text, so it depends on there being no space after the colon in
    // "event":"name". A file that does not exist gives an empty list, just as no matching event
    // does.
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> lines;
        std::ifstream in(dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("\"event\":\"" + name + "\"") != std::string::npos) lines.push_back(line);
        return lines;
    }
    // Leaves a level the way a player does, by a touch on the middle of the "Back" node. The point
    // is converted from the node's own rectangle to the screen, so it follows the layout. Game
    // time then runs for 1.5 seconds before the settling wait.
    void Back() {
        engine::Node* back = engine::SceneManager::FindNode("Back");
        ASSERT_NE(back, nullptr);
        const engine::RectTransform& rect = engine::RectTransform::Of(*back);
        Touch().Press(0, rect.LocalToScreen(rect.rect().center())).Release(0);
        StepSeconds(1.5);
        Settle();
    }

    // The catalogue's worlds, kept so that a test can look one up and hand it straight to
    // LevelManager.
    std::vector<game::World> worlds;
};

TEST(MenuScenarioTest, TheMenuOpensOnMyWorldAndReportsOnlyTheTabsThePlayerEnters) {
    Menu menu;
    menu.Open();
    EXPECT_EQ(Menu::State()["menu_tab"], "MyWorld");
    EXPECT_THAT(menu.Events("enter_tab"), testing::IsEmpty()) << "the default tab is no entry";
    // 'MyWorld' is left out because the menu already stands on it. The four tabs here account for
    // the four events counted at the end.
    for (const char* tab : {"Gift", "Journey", "House", "Shop"}) {
        SCOPED_TRACE(tab);
        menu.Play(std::string("menu-tab ") + tab + "\n");
        EXPECT_EQ(Menu::State()["menu_tab"], tab);
        // 'Gift' and 'Shop' host their panels; a page whose feature comes later says so in its
        // frame. Either way the page slid into view.
        const std::string tabName(tab);
        engine::Node* page = engine::SceneManager::FindNode("Page " + tabName);
        ASSERT_NE(page, nullptr);
        // Picks the node that stands for each page's real content. 'House' has no panel of its own
        // yet, so its placeholder "Frame" is taken, and its text is checked below.
        engine::Node* content = tabName == "Gift"      ? page->FindChild("CalendarArea")
                                : tabName == "Shop"    ? page->FindChild("OfferArea")
                                : tabName == "Journey" ? page->FindChild(std::string(game::MenuScene::BigMapNode))
                                                       : page->FindChild("Frame");
        ASSERT_NE(content, nullptr);
        if (tabName != "House")
            EXPECT_EQ(page->FindChild("Frame"), nullptr) << "no placeholder left";
        else
            EXPECT_THAT(content->FindChild("Text")->GetComponent<engine::Text>()->text,
                        testing::HasSubstr("later update"));
        const engine::RectTransform& rect = engine::RectTransform::Of(*content);
        // 540 is half of the 1080 wide screen set in the constructor. A page still waiting at the
        // side would have its centre well away from it.
        EXPECT_NEAR(rect.LocalToScreen(rect.rect().center()).x, 540.0f, 1.0f) << "the page slid into view";
    }
    const std::vector<std::string> entered = menu.Events("enter_tab");
    // An ASSERT, because the next line reads the fourth entry. The events come in the order of the
    // loop, so that entry belongs to 'Shop'.
    ASSERT_EQ(entered.size(), 4u);
    EXPECT_THAT(entered[3], testing::HasSubstr(R"("tab":"Shop")"));
}

// The rewards and the shop on their menu pages, played through taps: the day's claim pays once and
// counts on the 'Gift' tab's badge until it is claimed; a coin pack the wallet cannot pay shows the
// notice and takes nothing.
TEST(MenuScenarioTest, TheGiftPageClaimsTheDayOnceAndTheShopRefusesWhatTheWalletCannotPay) {
    Menu menu;
    menu.Open();
    // True when the node exists and it and its parents are active, so a button inside a hidden
    // panel does not count as shown.
    const auto shown = [](std::string_view name) {
        const engine::Node* node = engine::SceneManager::FindNode(name);
        return node != nullptr && node->activeInHierarchy();
    };
    const game::NotiReward* tabBadge =
        engine::SceneManager::FindNode("Tab Gift")->FindChild("Badge")->GetComponent<game::NotiReward>();
    ASSERT_NE(tabBadge, nullptr);
    const engine::Node* tabNode = engine::SceneManager::FindNode("Tab Gift");
    // Counts how often a node is among the badge's targets. Counting, rather than searching, is
    // what tells a claim registered once from one registered twice.
    const auto counted = [tabBadge](const engine::Node* target) {
        return std::count_if(tabBadge->targets.begin(), tabBadge->targets.end(),
                             [target](const engine::Handle<engine::Node>& held) { return held.Get() == target; });
    };
    // Checked before the 'Gift' page was entered: the badge has to be right while its page is
    // still out of view.
    EXPECT_TRUE(tabBadge->icon->activeSelf()) << "what waits shows on the tab";
    EXPECT_EQ(counted(tabNode), 1) << "the open claim, once";
    EXPECT_EQ(counted(engine::SceneManager::FindNode("DailyRewardPanel")), 0) << "not twice";

    menu.Play("menu-tab Gift\n");
    EXPECT_EQ(Menu::State()["menu_tab"], "Gift");
    const engine::Node* gift = engine::SceneManager::FindNode("Page Gift");
    // Each pair names an area of the page and the panel it must hold. The panel must be active
    // too, not merely present.
    for (auto [area, panel] :
         {std::pair{"CalendarArea", "DailyRewardPanel"}, std::pair{"GiftPackArea", "DailyGiftPanel"},
          std::pair{"WheelArea", "PrizeWheelPanel"}, std::pair{"TimedArea", "TimedRewardPanel"}}) {
        const engine::Node* holder = gift->FindChild(area);
        ASSERT_NE(holder, nullptr) << area;
        EXPECT_TRUE(holder->FindChild(panel) != nullptr && holder->FindChild(panel)->activeInHierarchy()) << panel;
    }
    ASSERT_TRUE(shown("Claim"));
    // The wallet started at 0, so the balance afterwards is exactly what the claim paid.
    menu.Play("tap Claim\n");
    EXPECT_EQ(Menu::Coins(), 100) << "the first day's coins";
    EXPECT_FALSE(shown("Claim"));
    EXPECT_EQ(counted(tabNode), 0) << "the claim left the tab's count";
    // The button is hidden by now. The tap is played anyway to show that it cannot pay a second
    // time: the balance stays at 100 instead of reaching 200.
    menu.Play("tap Claim\n");
    EXPECT_EQ(Menu::Coins(), 100) << "one claim a day";

    menu.Play("menu-tab Shop\n");
    EXPECT_EQ(Menu::State()["menu_tab"], "Shop");
    for (const char* offer : {"HintPack", "CoinPack", "VideoCoins", "DiamondBag", "ComboPack"})
        EXPECT_TRUE(shown(offer)) << offer;
    // The 100 coins just claimed do not cover this pack, so the tap must end in the notice, with
    // both the coins and the hints as they were.
    menu.Play("tap HintPack\n");
    ASSERT_NE(game::AniNoti::Instance(), nullptr);
    EXPECT_TRUE(game::AniNoti::Instance()->IsToastShown());
    EXPECT_EQ(game::AniNoti::Instance()->text->text, "Not enough coins");
    EXPECT_EQ(Menu::Coins(), 100) << "nothing taken";
    // The default equals the expected count, so the check holds whether the hints were never saved
    // or were saved as 3. A pack handed over by mistake would show as another number.
    EXPECT_EQ(game::SaveSystem::LoadInt(game::StorageSaveKey::Tip, 3), 3) << "nothing given";
}

TEST(MenuScenarioTest, TheMenuStateListsEveryWorldWithItsPriceKind) {
    Menu menu;
    // A world's own iD as a pref key, set to 1, marks it completed, while its FirstTime key marks
    // it as opened and paid. So 'cottage' is set up as completed, and 'townhouse' as unlocked but
    // unfinished.
    engine::Prefs::SetInt("cottage", 1);
    engine::Prefs::SetInt(game::LevelManagerPrefKey::FirstTime("townhouse"), 1);
    menu.Open();
    const nlohmann::json state = Menu::State();
    EXPECT_EQ(state["scene"], "Menu");
    std::vector<std::string> ids;
    for (const nlohmann::json& w : state["worlds"]) ids.push_back(w["iD"]);
    // A superset check lets the catalogue gain worlds without breaking this test.
    EXPECT_THAT(ids, testing::IsSupersetOf({"cottage", "townhouse", "garden_cottage", "pier_cafe"}));
    // The whole object is compared, so a field added to the state line or dropped from it fails
    // here as well. The order of the keys does not matter.
    EXPECT_EQ(Menu::WorldState("cottage"),
              nlohmann::json::parse(R"({"iD":"cottage","priceType":"free","unlocked":true,"completed":true})"));
    EXPECT_EQ(Menu::WorldState("townhouse"),
              nlohmann::json::parse(R"({"iD":"townhouse","priceType":"coin","unlocked":true,"completed":false})"));
    // Neither key was set for this world and it is not free, so it stays locked.
    EXPECT_EQ(Menu::WorldState("garden_cottage")["unlocked"], false);
}

// A card of each price kind, as it looks before and after its world was opened or completed.
TEST(MenuScenarioTest, CardsShowHowEachWorldIsPaidFor) {
    Menu menu;
    engine::Prefs::SetInt(game::LevelManagerPrefKey::FirstTime("garden_cottage"), 1);  // paid once
    menu.Open();
    struct Row {
        std::string iD;
        std::string price;  // the price label
        bool badge, coin, diamond, video, lock, interactable;
    };
    // The four cases are a free world, a coin world not yet paid, a diamond world already paid,
    // and a video world. A paid world looks just like a free one: "FREE", with no badge and no
    // lock. The video world shows its badge with an empty price label.
    const Row rows[] = {
        {"cottage", "FREE", false, false, false, false, false, true},
        {"townhouse", "300", true, true, false, false, true, true},
        {"garden_cottage", "FREE", false, false, false, false, false, true},
        {"corner_townhouse", "", true, false, false, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.iD);
        game::WorldButton* card = Menu::Card(row.iD);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->price->text, row.price);
        // The badge is the parent node of the price label, so its state is read there.
        EXPECT_EQ(card->price->node().parent()->activeSelf(), row.badge);
        EXPECT_EQ(card->coin->activeSelf(), row.coin);
        EXPECT_EQ(card->diamond->activeSelf(), row.diamond);
        EXPECT_EQ(card->video->activeSelf(), row.video);
        EXPECT_EQ(card->lockMark->activeSelf(), row.lock);
        // Locked cards have to stay interactable too, because tapping one is how the player pays
        // for the world.
        EXPECT_EQ(card->button->interactable, row.interactable);
        EXPECT_FALSE(card->doneMark->activeSelf());
    }
    // Five worlds in the first age: three rows, the last with one card.
    const game::WorldButton* harbour = Menu::Card("harbour_house");
    ASSERT_NE(harbour, nullptr);
    const engine::Node& lastRow = *harbour->node().parent();
    // With two cards to a row, five worlds fill rows of 2, 2 and 1. The spare second card stays in
    // the row but is switched off.
    EXPECT_FALSE(lastRow.FindChild("Card2")->activeSelf());
}

// The pref set below makes 'townhouse' finished while 'cottage' has no mark, so one menu shows
// both kinds of picture.
TEST(MenuScenarioTest, CardsShowTheBuildingUnfinishedUntilItIsDoneAndFinishedAfter) {
    Menu menu;
    engine::Prefs::SetInt("townhouse", 1);  // finished
    menu.Open();
    for (const auto& [iD, key] :
         {std::pair{"cottage", "Pictures/cottage_unfinished"}, std::pair{"townhouse", "Pictures/townhouse_finished"}}) {
        SCOPED_TRACE(iD);
        game::WorldButton* card = Menu::Card(iD);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->picture(), key);
        const auto* shown = card->image->node().GetComponentInChildren<engine::RawImage>(false);
        ASSERT_NE(shown, nullptr) << "the picture is shown over the card's panel";
        ASSERT_NE(shown->picture, nullptr);
        // The size must match the constants in BuildingPictures, which shows that a real picture
        // was made and not just that a key was chosen.
        EXPECT_EQ(shown->picture->width(), game::BuildingPictures::Width);
        EXPECT_EQ(shown->picture->height(), game::BuildingPictures::Height);
    }
}

TEST(MenuScenarioTest, TooFewCoinsRefuseTheWorldAndEnoughPayOnceForGood) {
    {
        // The block ends this player's world before the next one starts. Prefs, saves and scenes
        // are reached through static calls, so two Menu objects alive together would work on the
        // same state.
        Menu poor(100);
        poor.Open();
        // Starting from 'Shop' makes the change to 'MyWorld' visible. From the default tab the
        // check on menu_tab below would prove nothing.
        poor.Play("menu-tab Shop\nopen-world townhouse\n");
        EXPECT_EQ(Menu::Scene(), "Menu");
        EXPECT_EQ(Menu::Notice(), "Not enough coins");
        EXPECT_EQ(Menu::State()["menu_tab"], "MyWorld") << "the tab bar's third position";
        EXPECT_EQ(Menu::Coins(), 100);
        // A refused world must not get its FirstTime mark, or it would count as paid the next
        // time.
        EXPECT_FALSE(engine::Prefs::HasKey(game::LevelManagerPrefKey::FirstTime("townhouse")));
    }
    Menu menu(350);
    menu.Open();
    menu.Play("open-world townhouse\n");
    EXPECT_EQ(Menu::Scene(), "Townhouse");
    // The price is 300, so 350 leaves 50.
    EXPECT_EQ(Menu::Coins(), 50);
    menu.Back();
    ASSERT_EQ(Menu::Scene(), "Menu");
    // The card is looked up again because the menu was opened anew after the level.
    EXPECT_EQ(Menu::Card("townhouse")->price->text, "FREE");
    menu.Play("open-world townhouse\n");
    EXPECT_EQ(Menu::Scene(), "Townhouse");
    // The remaining 50 coins could not cover the price of 300 again, so the level opening at all
    // already shows that the world counts as paid.
    EXPECT_EQ(Menu::Coins(), 50) << "paid once";
}

TEST(MenuScenarioTest, DiamondsAreTakenWhenTheWorldOpens) {
    struct Row {
        int diamonds;
        std::string scene;
        int left;
        std::string notice;
    };
    // The price is 20 diamonds. 19 is one short and must be left untouched, while 25 opens the
    // world and leaves 5.
    for (const Row& row : {Row{19, "Menu", 19, "Not enough diamonds"}, Row{25, "GardenCottage", 5, ""}}) {
        SCOPED_TRACE(row.diamonds);
        Menu menu(0, row.diamonds);
        menu.Open();
        menu.Play("open-world garden_cottage\n");
        EXPECT_EQ(Menu::Scene(), row.scene);
        EXPECT_EQ(Menu::Diamonds(), row.left);
        // The notice is checked for the refused case alone, since the other case ends in the
        // level, outside the menu.
        if (!row.notice.empty()) {
            EXPECT_EQ(Menu::Notice(), row.notice);
        }
    }
}

TEST(MenuScenarioTest, AVideoWorldOpensOnlyForAVideoWatchedToTheEnd) {
    using testing_support::AdEnding;
    struct Row {
        engine::AdFill fill;  // NoFill: no video is ready
        AdEnding ending;      // how the player leaves the video, when one shows
        std::string scene;
        std::string report;  // the last video report's result
    };
    // Without a fill no video shows, so the ending in the first row has nothing to act on. The
    // other two rows differ only in how the video is left, which is what decides whether the world
    // opens.
    const Row rows[] = {
        {engine::AdFill::NoFill, AdEnding::ClosedEarly, "Menu", "not_available"},
        {engine::AdFill::Fill, AdEnding::ClosedEarly, "Menu", "canceled"},
        {engine::AdFill::Fill, AdEnding::Watched, "CornerTownhouse", "watched"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.report);
        Menu menu;
        // The ad network is put in place before the menu opens, and the ads are started once it is
        // open. Each row builds its own Menu, so no ad state is meant to carry over.
        testing_support::InstallAdNetwork(row.fill);
        menu.Open();
        const game::AdManager& ads = testing_support::StartAds(menu);
        const bool ready = row.fill == engine::AdFill::Fill;
        ASSERT_EQ(ads.IsRewardedVideoReady(), ready);
        menu.Play("open-world corner_townhouse\n");
        // The helper reports whether there was a video to finish. That must agree with the
        // readiness checked before the world was tapped.
        EXPECT_EQ(testing_support::FinishHouseAd(menu, row.ending), ready) << "a video shows only when one is ready";
        menu.Settle();
        EXPECT_EQ(Menu::Scene(), row.scene);
        // The result of the video is read from the info log, where the report's text must appear.
        EXPECT_TRUE(menu.log().Contains(engine::LogLevel::Info, row.report));
        if (!ready) {
            EXPECT_EQ(Menu::Notice(), "The video is not ready yet");
        }
    }
}

TEST(MenuScenarioTest, WorldsThatCannotBePlayedYetStayInTheMenu) {
    struct Row {
        std::string iD;
        std::string notice;
    };
    // The first two worlds are refused without a word, and the third with a message about the
    // connection.
    for (const Row& row : {Row{"harbour_house", ""}, Row{"pier_cafe", ""},
                           Row{"lighthouse", "Please check your internet connection."}}) {
        SCOPED_TRACE(row.iD);
        // 1000 of each currency rules out the price as the reason why the world stays closed.
        Menu menu(1000, 1000);
        menu.Open();
        // The ten extra frames give a level that was wrongly started the time to replace the menu
        // before the scene is checked.
        menu.Play("open-world " + row.iD + "\nframes 10\n");
        EXPECT_EQ(Menu::Scene(), "Menu");
        EXPECT_EQ(Menu::Notice(), row.notice);
        EXPECT_EQ(Menu::Coins(), 1000);
        // Without this mark the world cannot pass for a paid one later.
        EXPECT_FALSE(engine::Prefs::HasKey(game::LevelManagerPrefKey::FirstTime(row.iD)));
    }
}

// The wallet is empty and no FirstTime key is set, so the completed mark alone has to open the
// world. The balance must stay at 0 and not go negative.
TEST(MenuScenarioTest, ACompletedPricedWorldOpensWithoutPayment) {
    Menu menu(0);
    engine::Prefs::SetInt("townhouse", 1);
    menu.Open();
    EXPECT_TRUE(Menu::Card("townhouse")->doneMark->activeSelf());
    menu.Play("open-world townhouse\n");
    EXPECT_EQ(Menu::Scene(), "Townhouse");
    EXPECT_EQ(Menu::Coins(), 0);
}

TEST(MenuScenarioTest, LeavingALevelReturnsToTheMenuOnTheLastTabAndTheWorldsRow) {
    Menu menu;
    menu.Open();
    menu.Play("open-world harbour_house\n");  // a tap that opens nothing still marks the row
    // Both places are stored as text and count from 0. The world is the fifth of its age with two
    // cards to a row, so its row is 4 / 2 = 2, in age 0.
    EXPECT_EQ(engine::Prefs::GetString(game::WorldTreeListKey::ItemIndex), "2");
    EXPECT_EQ(engine::Prefs::GetString(game::WorldTreeListKey::TabIndex), "0");
    menu.Play("open-world cottage\n");
    ASSERT_EQ(Menu::Scene(), "Cottage");
    // Tabs count from 0 in the tab bar's order, so 2 is 'MyWorld' in the third position. The menu
    // uses this after the level to choose its tab.
    EXPECT_EQ(game::LevelManager::Instance()->menuIndex, 2);
    menu.Back();
    ASSERT_EQ(Menu::Scene(), "Menu") << "the back button leaves the level";
    EXPECT_EQ(Menu::State()["menu_tab"], "MyWorld");
    // The cottage's row is row 0: the list starts at the first age's header.
    const auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_FALSE(tree->mLoopListView->ShownRows().empty());
    EXPECT_EQ(tree->mLoopListView->ShownRows().front().index, 0);

    // A tab chosen before a level opens is where the menu comes back.
    menu.Play("menu-tab House\n");
    // Goes to LevelManager directly because the open-world command moves the menu to 'MyWorld'
    // first, which would lose the 'House' tab under test. Nothing settles by itself on this path,
    // so the test does it on the next line.
    game::LevelManager::Instance()->OpenScene(*game::FindWorld(menu.worlds, "cottage"), true);
    menu.Settle();
    ASSERT_EQ(Menu::Scene(), "Cottage");
    menu.Back();
    EXPECT_EQ(Menu::State()["menu_tab"], "House");
}

TEST(MenuScenarioTest, TheListRemembersExpandedAgesAndScrollsBackToTheRowLastTapped) {
    {
        Menu menu;
        menu.Open();
        const auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
        EXPECT_THAT(tree->listExpand, ElementsAre(true, false, false, false)) << "a first start opens the first age";
        // The open first age gives its header and three rows, and the three closed ages give one
        // header each: 7 in all.
        EXPECT_EQ(tree->mLoopListView->rowCount(), 1 + 3 + 1 + 1 + 1);
    }
    {
        // A list saved before the catalogue grew: the new ages start collapsed.
        Menu menu;
        // Saved before Open(), since the list takes its memory while the menu is built. Two flags
        // meet four ages, and the missing two read as false.
        game::SaveSystem::Save(game::WorldTreeListKey::ListExpandSave, std::vector<bool>{true, true});
        // A world of the first age's third row was tapped last.
        engine::Prefs::SetString(game::WorldTreeListKey::TabIndex, "0");
        engine::Prefs::SetString(game::WorldTreeListKey::ItemIndex, "2");
        menu.Open();
        auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
        EXPECT_THAT(tree->listExpand, ElementsAre(true, true, false, false));
        EXPECT_EQ(Menu::TopRow(*tree), 2) << "the first age's header + 2, under the sticky header";
        // Tapping a header opens or closes it, saves the list and marks the header's row.
        tree->OnExpandClicked(1);
        EXPECT_THAT(game::SaveSystem::Load<std::vector<bool>>(game::WorldTreeListKey::ListExpandSave),
                    testing::Optional(ElementsAre(true, false, false, false)));
        EXPECT_EQ(engine::Prefs::GetString(game::WorldTreeListKey::ItemIndex), "0");
        EXPECT_EQ(engine::Prefs::GetString(game::WorldTreeListKey::TabIndex), "1");
    }
    {
        // A saved file of another kind reads as no memory of the list.
        Menu menu;
        // An int is stored under the key where a list of flags is expected. Loading it as a list
        // must fail quietly, and the list then starts as it does for a new player, with the first
        // age open.
        game::SaveSystem::SaveInt(game::WorldTreeListKey::ListExpandSave, 7);
        menu.Open();
        EXPECT_THAT(engine::SceneManager::FindAny<game::WorldTreeList>()->listExpand,
                    ElementsAre(true, false, false, false));
    }
}

TEST(MenuScenarioTest, AgeHeadersShowNewUntilTappedAndComingSoonClosed) {
    Menu menu;
    menu.Open();
    // Finds an age's header by name among the rows under the viewport, and returns null when that
    // header has no row there.
    auto header = [](const std::string& age) -> game::AgeHeaderItem* {
        for (game::AgeHeaderItem* h : engine::SceneManager::FindNode(std::string(game::MenuScene::WorldList))
                                          ->FindChild("Viewport")
                                          ->GetComponentsInChildren<game::AgeHeaderItem>(false))
            if (h->age.name == age) return h;
        return nullptr;
    };
    // The first age closed, so that every header is in view.
    engine::SceneManager::FindAny<game::WorldTreeList>()->OnExpandClicked(0);
    menu.Step(2);
    game::AgeHeaderItem* seaside = header("Seaside Town");
    game::AgeHeaderItem* castle = header("Castle Hill");
    ASSERT_NE(seaside, nullptr);
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(seaside->newLabel->activeSelf());
    // An age with worlds can be tapped and has no mask. One that is still to come is the opposite:
    // masked, not tappable and without an arrow.
    EXPECT_TRUE(seaside->mButton->interactable);
    EXPECT_FALSE(seaside->mask->activeSelf());
    EXPECT_EQ(castle->mText->text, "Coming Soon\nCastle Hill");
    EXPECT_TRUE(castle->mask->activeSelf()) << "the closed look";
    EXPECT_FALSE(castle->mButton->interactable);
    EXPECT_FALSE(castle->mArrow->activeSelf());

    const engine::RectTransform& rect = engine::RectTransform::Of(seaside->node());
    menu.Touch().Press(0, rect.LocalToScreen(rect.rect().center())).Release(0);
    menu.Step(3);
    // The header is looked up again because opening the age rebuilds the rows, and an old pointer
    // might by then show another age.
    EXPECT_FALSE(header("Seaside Town")->newLabel->activeSelf());
    EXPECT_TRUE(header("Seaside Town")->expanded());
    // The key is built from both the age's name and the game's version, so the seen mark belongs
    // to this pair.
    EXPECT_TRUE(engine::Prefs::HasKey(game::AgeHeaderItemPrefKey::NewSeen("Seaside Town", game::GameInfo::Version())));
}

TEST(MenuScenarioTest, JumpsParseWhatWasStoredAndStayInsideTheAge) {
    Menu menu;
    // Stored before Open(), so the list meets the bad text while it restores its position.
    engine::Prefs::SetString(game::WorldTreeListKey::TabIndex, "x");
    menu.Open();
    auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
    engine::ListView& list = *tree->mLoopListView;
    EXPECT_EQ(list.ShownRows().front().index, 0) << "a stored age that is not a number moves nothing";
    EXPECT_FALSE(tree->mStickeyHeadItem->node().activeSelf()) << "no sticky header at the top of the list";
    struct Row {
        std::string item, child;
        int top;
    };
    // Every age open: the first three have 3 rows each.
    tree->OnExpandAllBtnClicked();
    // The child counts from the age's header, so "0"/"2" is row 2. "9" is cut to the age's last
    // row, 3, and "-4" to the header, 0. The order matters: "y" follows a jump to row 0, and the
    // age "7", which does not exist, must leave row 3 from the jump before it on top.
    const Row rows[] = {{"0", "2", 2}, {"0", "9", 3}, {"0", "-4", 0}, {"0", "y", 0}, {"0", "3", 3}, {"7", "1", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item + "/" + row.child);
        tree->OnJumpBtnClicked(row.item, row.child);
        // The steps let the list lay out its rows at the new position before TopRow reads them.
        menu.Step(2);
        EXPECT_EQ(Menu::TopRow(*tree), row.top);
    }
}

// The cards' names and the ages' headers follow the player's language while the menu is shown.
TEST(MenuScenarioTest, CardNamesFollowTheLanguage) {
    Menu menu;
    // The translations have to be loaded before the menu opens and the language changes, or there
    // would be no Russian text to switch to.
    ASSERT_TRUE(game::Translation::LoadFrom(game::FindContentFolder() / "localization"));
    menu.Open();
    EXPECT_EQ(Menu::Card("cottage")->nameOfWorld->text, "Cottage");
    ASSERT_TRUE(game::Translation::SetCurrentLanguage("Russian"));
    // There is no step between the switch and this check, so the card has to change its name
    // within the call itself. The age header is read one step later.
    EXPECT_EQ(Menu::Card("cottage")->nameOfWorld->text, "Коттедж");
    menu.Step();
    const auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
    // The list stands at its top, so the first shown row is the first age's header.
    const game::AgeHeaderItem* header =
        tree->mLoopListView->ShownRows().front().row->node().GetComponent<game::AgeHeaderItem>();
    EXPECT_EQ(header->mText->text, "Первые дома");
}

// The sticky header keeps the age of the rows at the top of the list in sight; the end of that
// age pushes it up, and a tap on it closes the age.
TEST(MenuScenarioTest, TheStickyHeaderShowsTheOpenAgeAtTheTopAndItsEndPushesItUp) {
    Menu menu;
    menu.Open();
    auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
    engine::ListView& list = *tree->mLoopListView;
    game::AgeHeaderItem& sticky = *tree->mStickeyHeadItem;
    EXPECT_FALSE(sticky.node().activeSelf()) << "the list at its top shows the age's own header";
    // With the first three ages open the list is long enough to scroll past the end of one age and
    // into the next.
    tree->OnExpandAllBtnClicked();
    const float height = tree->mStickeyHeadItemHeight;
    ASSERT_GT(height, 0.0f);
    struct Row {
        const char* what;
        int row;
        float above;  // how much of the row has scrolled past the top
        bool shown;
        const char* age;
        // How far the header must have moved up. With 500 of the last row's 560 units gone, 60 are
        // left for it, so it is pushed by its height minus 60: a header 100 high would move by 40.
        float pushed;
    };
    // The first age's rows are 1 to 3 (560 high), the second age's header row 4 and rows 5 to 7.
    const Row rows[] = {
        {"the first age's first row just past the top", 1, 1, true, "Starter Homes", 0},
        {"well inside the age", 2, 200, true, "Starter Homes", 0},
        {"the age's last 60 units", 3, 500, true, "Starter Homes", height - 60},
        {"the next age's header at the top", 4, 10, true, "Market Town", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The offset is negative because the row goes up past the top edge: an offset of -200
        // hides the row's first 200 units.
        list.ScrollToRow(row.row, -row.above);
        menu.Step(2);
        ASSERT_EQ(sticky.node().activeSelf(), row.shown);
        EXPECT_EQ(sticky.age.name, row.age);
        EXPECT_EQ(sticky.mText->text, row.age);
        EXPECT_NEAR(tree->mStickeyHeadItemRf->anchoredPosition().y, row.pushed, 1.0f);
    }
    // A tap on the sticky header closes its age, as its own header would, and remembers that.
    list.ScrollToRow(5, 0);
    menu.Step(2);
    const engine::RectTransform& rect = engine::RectTransform::Of(sticky.node());
    menu.Touch().Press(0, rect.LocalToScreen(rect.rect().center())).Release(0);
    menu.Step(3);
    EXPECT_THAT(tree->listExpand, ElementsAre(true, false, false, false));
    // The same mark as a tap on the age's own header leaves: the index of the age, counted from 0.
    EXPECT_EQ(engine::Prefs::GetString(game::WorldTreeListKey::TabIndex), "1");
}

// The 'Journey' list opens every age and comes back to the last rows the player scrolled to.
TEST(MenuScenarioTest, TheJourneyListOpensEveryAgeAndComesBackToWhereThePlayerWas) {
    {
        Menu menu;
        menu.Open();
        menu.Play("menu-tab Journey\n");
        auto* events = engine::SceneManager::FindAny<game::ScrollEvent>();
        ASSERT_NE(events, nullptr);
        EXPECT_THAT(events->listExpand, ElementsAre(true, true, true, true));
        // The first three ages have a header and three rows each, and the last has just its header
        // although its flag is true: 13 in all.
        EXPECT_EQ(events->mLoopListView->rowCount(), (1 + 3) + (1 + 3) + (1 + 3) + 1);
        // Scrolled down to the second age's first row.
        events->mLoopListView->ScrollToRow(5, 0);
        menu.Step(2);
        // Scrolling by itself stores the place, with no tap needed. Flat row 5 lies in the second
        // age, whose index is 1.
        EXPECT_EQ(engine::Prefs::GetInt(game::ScrollEventPrefKey::EventScrollItem), 1);
        EXPECT_EQ(engine::Prefs::GetInt(game::ScrollEventPrefKey::EventScrollChild), events->currentIndex);
        // Closing an age there is not remembered.
        events->OnExpandClicked(0);
        EXPECT_THAT(events->listExpand, ElementsAre(false, true, true, true));
        // Nothing at all may be stored under the key of the 'MyWorld' list, or closing an age here
        // would change what that list shows at its next start.
        EXPECT_FALSE(game::SaveSystem::Load<std::vector<bool>>(game::WorldTreeListKey::ListExpandSave));
    }
    {
        // The next visit starts at the second age, every age open again.
        Menu menu;
        // Written by hand instead of scrolled to, so restoring the position is tested apart from
        // storing it.
        engine::Prefs::SetInt(game::ScrollEventPrefKey::EventScrollItem, 1);
        engine::Prefs::SetInt(game::ScrollEventPrefKey::EventScrollChild, 1);
        menu.Open();
        // The 'Journey' tab is never entered in this block: the list has to be at its place as
        // soon as the menu is open.
        const auto* events = engine::SceneManager::FindAny<game::ScrollEvent>();
        EXPECT_THAT(events->listExpand, ElementsAre(true, true, true, true));
        // The second age's header is flat row 4, after the first age's header and three rows, and
        // the stored child 1 is added to it.
        EXPECT_EQ(Menu::TopRow(*events), 5) << "the second age's header + 1";
        EXPECT_EQ(events->mStickeyHeadItem->age.name, "Market Town");
    }
}

// The big map on the 'Journey' page shows the pieces built so far and opens its level, where
// each placed piece is added to the map.
TEST(MenuScenarioTest, TheBigMapShowsItsBuiltPiecesAndOpensItsLevel) {
    Menu menu;
    menu.Open();
    // The tutorial's hand points at the 'Journey' tab until the player first opens it.
    auto hand = [] {
        const engine::Node* tab =
            engine::SceneManager::FindNode(std::string(game::MenuScene::TabNodePrefix) + "Journey");
        const engine::Node* shown = tab ? tab->FindChild("JourneyHint(Clone)") : nullptr;
        return shown != nullptr && shown->activeInHierarchy();
    };
    EXPECT_TRUE(hand());
    menu.Play("menu-tab Journey\n");
    EXPECT_FALSE(hand());
    // Collects the names of the display's active children in child order. It is also empty when
    // there is no display, so the progress label read next is what proves that the display exists.
    auto built = [] {
        std::vector<std::string> names;
        const auto* display = engine::SceneManager::FindAny<game::DisplayWorld>();
        for (std::size_t i = 0; display && i < display->node().childCount(); ++i)
            if (display->node().GetChild(i).activeSelf()) names.push_back(display->node().GetChild(i).name);
        return names;
    };
    EXPECT_THAT(built(), testing::IsEmpty());
    EXPECT_EQ(engine::SceneManager::FindAny<game::DisplayWorld>()->progressLabel->text, "0 of 9 pieces built");
    menu.Play(std::string("tap ") + std::string(game::MenuScene::BigMapButton) + "\n");
    menu.StepSeconds(1.0);  // the map swells, then the level fades in
    menu.Settle();
    ASSERT_EQ(Menu::Scene(), "HarbourMap");
    EXPECT_EQ(game::LevelManager::Instance()->type, game::LevelType::BigMap);
    // The key is spelled out here, so the test also holds the exact text under which the first
    // opening is stored. A changed spelling would make saved progress unreadable.
    EXPECT_EQ(engine::Prefs::GetInt("harbour_mapFirst_Time"), 1);
    menu.Play("drag-part 201\ndrag-part 202\n");  // the quay, then the pier it frees
    menu.Back();
    ASSERT_EQ(Menu::Scene(), "Menu");
    // The level was opened from 'Journey', so the menu comes back to that tab and not to the
    // default one.
    EXPECT_EQ(Menu::State()["menu_tab"], "Journey");
    // These pieces were placed in the level, in another scene, so they reach the rebuilt display
    // through what was stored. The label must agree with them: 2 of 9.
    EXPECT_THAT(built(), ElementsAre("Quay", "Pier"));
    EXPECT_FALSE(hand()) << "the hint is gone for good";
    EXPECT_EQ(engine::SceneManager::FindAny<game::DisplayWorld>()->progressLabel->text, "2 of 9 pieces built");
}

}  // namespace
