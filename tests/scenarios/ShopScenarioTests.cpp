// The menu's 'Shop' page the way a player meets it, headless: packs bought for real money through
// the store's confirm sheet, and the struck "before" price of a sale switched on by the remote
// values the online services serve.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Culture.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/SaleButton.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/MenuScene.h"
#include "game/services/PurchaseButton.h"
#include "game/services/PurchaseManager.h"
#include "game/services/RemoteSettings.h"
#include "game/ui/ItemStore.h"
#include "tests/game/support/GameWorld.h"
#include "tests/support/LocalServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using game::PurchaseButton;
using State = game::PurchaseButton::ButtonState;

/// The shipped catalogue's menu for a player past the tutorial; with an address, the remote values
/// are fetched from there first, as a launch does.
class Shop : public testing_support::GameWorld {
public:
    // The remote settings live in a boot scene of their own, so a fetch can end before the game's
    // scenes are registered and before OpenShop loads the menu. A test that wants other remote
    // values must therefore set them before it creates a Shop.
    explicit Shop(std::string services = {}) : GameWorld({.net = {.servicesUrl = std::move(services)}}) {
        engine::Screen::SetSize(1080, 1920);
        engine::SceneManager::Register(
            "Boot", [](engine::Scene& scene) { scene.CreateNode("Services").AddComponent<game::RemoteSettings>(); });
        engine::SceneManager::LoadScene("Boot");
        Step(2);
        // Waiting lets the requests end, and the step runs what they queued for the main thread.
        // That work may start another request, so both are looked at again each round. The limit
        // of 50 rounds keeps a fetch that never settles from hanging the test.
        for (int i = 0; i < 50 && (engine().http().inFlight() > 0 || !engine().mainThread().empty()); ++i) {
            EXPECT_TRUE(engine().http().WaitUntilIdle(20));
            Step();
        }
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(game::FindContentFolder());
        EXPECT_THAT(catalogue.problems, testing::IsEmpty());
        // Has to be stored before OpenShop loads the menu, which should open for a player who has
        // finished the tutorial.
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    }
    void OpenShop() {
        engine::SceneManager::LoadScene(std::string(game::MenuScene::Name));
        Settle();
        Play("menu-tab Shop\n");
    }
    void Settle() { SettleLaunch(); }
    // Runs the script to its end and then five more frames, so that what the last command set off
    // can show before the test looks.
    void Play(const std::string& text) {
        PlayToEnd(text, "shop");
        Step(5);
    }
    /// Steps the shop's pages with the arrow, as a player would, until the offer's page is shown.
    void ShowOffer(const std::string& name) {
        const engine::Node* cards = engine::SceneManager::FindNode("ShopPanel");
        // A failed ASSERT leaves only this method; the calling test goes on after it.
        ASSERT_NE(cards, nullptr);
        int shownBefore = 0;
        for (std::size_t i = 0; i < cards->childCount(); ++i) {
            const engine::Node& card = cards->GetChild(i);
            // An offer's card carries the offer's name with "Card" after it, and the search stops
            // there, so the card itself is not counted.
            if (card.name == name + "Card") break;
            // Hidden cards, such as that of a bought combo, take no place on a page and are not
            // counted.
            shownBefore += card.activeSelf() ? 1 : 0;
        }
        // The whole-number division gives the page the offer is on. With three offers a page, two
        // shown cards before it give 0 and no tap, and four give 1 and one tap. The count starts
        // from the first page, so the shop must be showing that page when this is called.
        for (int page = 0; page < shownBefore / game::ItemStore::OffersPerPage; ++page) {
            Play("tap " + std::string(game::ItemStore::NextName) + "\n");
            StepSeconds(1);  // the pages slide over
        }
    }
    // A node that does not exist counts as not shown, so a check that something is hidden also
    // passes for a misspelt name.
    static bool Shown(std::string_view name) {
        const engine::Node* node = engine::SceneManager::FindNode(name);
        return node != nullptr && node->activeInHierarchy();
    }
    // The node must exist and carry a T. EXPECT is used because ASSERT returns without a value,
    // which a function that returns a reference cannot do.
    template <class T>
    static T& Get(std::string_view name) {
        engine::Node* node = engine::SceneManager::FindNode(name);
        EXPECT_NE(node, nullptr) << name;
        return *node->GetComponent<T>();
    }
    // Read from the save, not from the counters on the screen, with 0 when nothing has been stored
    // yet.
    static int Coins() { return game::SaveSystem::LoadInt(game::StorageSaveKey::Coin, 0); }
    static int Diamonds() { return game::SaveSystem::LoadInt(game::StorageSaveKey::Diamond, 0); }
    // Reads the analytics file from its start at each call, so the result is the total for this
    // world's data folder and not the number since the last call. A file that does not exist gives
    // 0.
    int PurchaseEvents() const {
        int count = 0;
        std::ifstream in(dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            count += line.find(R"("event":"purchase")") != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST(ShopScenarioTest, TheComboPackBoughtOnTheSheetPaysOnceIsRecordedAndStaysRetired) {
    Shop shop;
    shop.OpenShop();
    ASSERT_TRUE(Shop::Shown("ComboPack"));
    EXPECT_EQ(Shop::Get<PurchaseButton>("ComboPack").State(), State::Unpurchased);
    shop.ShowOffer("ComboPack");
    shop.Play("tap ComboPack\n");
    ASSERT_TRUE(Shop::Shown("StoreSheet")) << "the store asks before it takes the money";
    EXPECT_EQ(Shop::Coins(), 0) << "nothing before the sheet is answered";
    shop.Play("tap Buy\n");
    shop.StepSeconds(3);  // the flying icons land
    EXPECT_FALSE(Shop::Shown("StoreSheet"));
    // The one purchase has four effects that are checked separately: coins, diamonds, the removal
    // of ads and the mark that the combo was bought.
    EXPECT_EQ(Shop::Coins(), 5000);
    EXPECT_EQ(Shop::Diamonds(), 100);
    EXPECT_EQ(engine::Prefs::GetInt("RemoveAds"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("shop_combo"), 1);
    EXPECT_FALSE(Shop::Shown("ComboPackCard")) << "a bought combo leaves the shop";
    EXPECT_EQ(shop.PurchaseEvents(), 1);

    SCOPED_TRACE("the record is read back sealed and the shop opened again grants nothing more");
    // Dropping the manager held in memory makes the next Instance() start from the stored record,
    // as a new launch would.
    game::PurchaseManager::ResetInstance();
    EXPECT_TRUE(game::PurchaseManager::Instance().HasProduct("velmora.combo"));
    shop.OpenShop();
    EXPECT_FALSE(Shop::Shown("ComboPackCard"));
    // Two more seconds give a second grant time to arrive, so the unchanged balances below mean
    // something.
    shop.StepSeconds(2);
    EXPECT_EQ(Shop::Coins(), 5000);
    EXPECT_EQ(Shop::Diamonds(), 100);
    EXPECT_EQ(shop.PurchaseEvents(), 1);
}

TEST(ShopScenarioTest, CancelOnTheSheetGrantsNothingAndTheDiamondBagSellsAgainAndAgain) {
    Shop shop;
    shop.OpenShop();
    shop.ShowOffer("DiamondBag");
    shop.Play("tap DiamondBag\n");
    ASSERT_TRUE(Shop::Shown("StoreSheet"));
    shop.Play("tap Cancel\n");
    shop.StepSeconds(2);
    EXPECT_FALSE(Shop::Shown("StoreSheet"));
    EXPECT_EQ(Shop::Diamonds(), 0);
    EXPECT_EQ(shop.PurchaseEvents(), 0);
    EXPECT_EQ(Shop::Get<PurchaseButton>("DiamondBag").State(), State::Unpurchased) << "ready for another try";

    // The totals must run 50 then 100 and the events 1 then 2, so a purchase that paid twice or
    // left the button blocked would fail in the round where it happened.
    for (int bought = 1; bought <= 2; ++bought) {
        SCOPED_TRACE(bought);
        shop.Play("tap DiamondBag\ntap Buy\n");
        shop.StepSeconds(3);
        EXPECT_EQ(Shop::Diamonds(), 50 * bought);
        EXPECT_EQ(shop.PurchaseEvents(), bought);
        EXPECT_EQ(Shop::Get<PurchaseButton>("DiamondBag").State(), State::Unpurchased);
    }
    EXPECT_FALSE(game::PurchaseManager::Instance().HasProduct("velmora.diamonds")) << "a consumable is not recorded";
}

// The remote values of the local services switch the sale on; the struck price is the current
// one over the sale's percentage, in the player's culture's money format with the sign after it.
TEST(ShopScenarioTest, ASaleFetchedFromTheServicesShowsTheStruckBeforePrice) {
    testing_support::LocalServices services({.remoteConfig = R"({"is_sale": true, "percent_combo_sale": 50})"});
    ASSERT_EQ(services.problem(), "");
    // The current culture is shared by the whole process, so it is kept here and put back after
    // the rows for the tests that follow.
    const engine::Culture previous = engine::Culture::Current();
    struct Row {
        const char* culture;
        const char* struck;
    };
    // The price of 6.99 over 50 percent is 6.99 / 0.5 = 13.98. The two cultures differ only in the
    // decimal sign: a point for en-US and a comma for de-DE.
    for (const Row row : {Row{"en-US", "<s color=#ff7b00>13.98$</s> "}, Row{"de-DE", "<s color=#ff7b00>13,98$</s> "}}) {
        SCOPED_TRACE(row.culture);
        // Set before the shop is built, so that its price texts are made in this culture.
        engine::Culture::SetCurrent(*engine::Culture::Find(row.culture));
        Shop shop(services.url());
        ASSERT_TRUE(game::RemoteSettings::GetBool(game::RemoteKey::IsSale)) << "fetched and activated";
        shop.OpenShop();
        const auto& sale = Shop::Get<game::SaleButton>("ComboPack");
        ASSERT_NE(sale.saleText.Get(), nullptr);
        EXPECT_TRUE(sale.saleText->node().activeInHierarchy());
        EXPECT_EQ(sale.saleText->text, row.struck);
        EXPECT_EQ(sale.priceLabel->text, "$6.99") << "the store's own price stays beside it";
    }
    engine::Culture::SetCurrent(previous);

    SCOPED_TRACE("without the sale the struck price is hidden");
    // The values are fetched while a Shop is constructed, so the change must come before the new
    // one.
    services.SetRemoteConfig(R"({"is_sale": false})");
    Shop shop(services.url());
    shop.OpenShop();
    EXPECT_FALSE(Shop::Shown("SalePrice"));
}

}  // namespace
