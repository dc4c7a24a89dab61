/*
 * Plays a shop card from tap to result: the tap starts a purchase on the local store, the store's
 * sheet takes Buy or Cancel, and listeners bound to the card log the states, completed ids and
 * errors. The store goes in before the level opens, and a card gets its product, labels and
 * listeners before the first frame runs. The card, the local purchase record, the remove-ads flag
 * and the store's own memory of purchases are separate, which the restore case uses by wiping only
 * the local two.
 */
#include "game/services/PurchaseButton.h"

#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/NoAdsButtonExample.h"
#include "game/services/OutsideServices.h"
#include "game/services/PanelKit.h"
#include "game/services/PurchaseManager.h"
#include "game/services/RestorePurchase.h"
#include "game/services/StoreSheet.h"
#include "tests/game/services/ServiceTesting.h"

#include <gtest/gtest.h>

namespace {

using State = game::PurchaseButton::ButtonState;
using testing_support::FindDeep;
using testing_support::Tap;

class PurchaseButtonTest : public testing::Test {
protected:
    PurchaseButtonTest() {
        // world is a member, so it is already built when this body runs. The store is installed
        // before the level opens, so nothing in the level can meet a different one.
        engine::Engine::Current().sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
            game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));
        testing_support::OpenEmptyLevel(world);
    }

    /// A shop card: a tappable button with title and price labels, inside a parent row.
    game::PurchaseButton& Card(const std::string& productId) {
        engine::Node& root = game::panels::OverlayRoot("Shop", 10);
        // The row sits between root and card because the no-ads offer hides its parent: the test
        // watches the row's active flag, not the card's.
        engine::Node& row = root.CreateChild("Row");
        game::panels::Fill(row);
        engine::Node& card = row.CreateChild("Card");
        game::panels::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
        game::panels::Panel(card, game::panels::Paper, true);
        card.AddComponent<engine::Button>();
        auto& button = card.AddComponent<game::PurchaseButton>();
        button.storeProductId = productId;
        engine::Node& title = card.CreateChild("Title");
        button.titleLabel = &game::panels::Label(title, "", 40, engine::TextAlignment::MiddleCenter, game::panels::Ink);
        engine::Node& price = card.CreateChild("Price");
        button.priceLabel = &game::panels::Label(price, "", 40, engine::TextAlignment::MiddleCenter, game::panels::Ink);
        // Bound before any frame runs, so Initializing is caught as the first entry. All cards of
        // one test write to the same three vectors.
        button.onChangeButtonState.AddBoundListener([this](State s) { states.push_back(s); });
        button.onPurchaseComplete.AddBoundListener(
            [this](const engine::StoreProduct& p) { completed.push_back(p.id); });
        button.onPurchaseFailed.AddBoundListener(
            [this](const engine::StoreProduct*, game::PurchaseError e) { failures.push_back(e); });
        return button;
    }

    // The assertion ends only this helper, and the calling test goes on. The name must belong to a
    // node under the sheet, since the search result is dereferenced directly.
    void PressOnSheet(std::string_view name) {
        game::StoreSheet* sheet = game::StoreSheet::Current();
        ASSERT_NE(sheet, nullptr);
        Tap(world, *FindDeep(sheet->node(), name));
    }

    testing_support::GameWorld world;
    std::vector<State> states;
    std::vector<std::string> completed;
    std::vector<game::PurchaseError> failures;
};

TEST_F(PurchaseButtonTest, AConsumableIsBoughtAgainAndAgainAndNeverRecorded) {
    game::PurchaseButton& button = Card("velmora.coins.small");
    world.Step(3);
    EXPECT_EQ(states, (std::vector<State>{State::Initializing, State::Unpurchased}));
    // Card creates both labels empty, so these texts can only have been filled in from the
    // product.
    EXPECT_EQ(button.titleLabel->text, "Handful of Coins");
    EXPECT_EQ(button.priceLabel->text, "$0.99");
    // A consumable goes back to Unpurchased after Buy, which is what lets the second round tap the
    // same card again.
    for (int round = 0; round < 2; ++round) {
        Tap(world, button.node());
        EXPECT_EQ(button.State(), State::Processing);
        EXPECT_FALSE(button.node().GetComponent<engine::Button>()->interactable) << "no second tap meanwhile";
        PressOnSheet(game::StoreSheet::BuyName);
        EXPECT_EQ(button.State(), State::Unpurchased);
    }
    EXPECT_EQ(completed, (std::vector<std::string>{"velmora.coins.small", "velmora.coins.small"}));
    EXPECT_TRUE(game::PurchaseManager::Instance().data().PurchasedProducts.empty());

    // A third attempt, now cancelled: it adds one Unknown failure and leaves the completed count
    // at the two earlier purchases.
    Tap(world, button.node());
    PressOnSheet(game::StoreSheet::CancelName);
    EXPECT_EQ(button.State(), State::Unpurchased);
    EXPECT_EQ(failures, std::vector<game::PurchaseError>{game::PurchaseError::Unknown});
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(PurchaseButtonTest, BuyingNoAdsHidesTheOfferAndAnOwnedProductShowsPurchasedAtOnce) {
    game::PurchaseButton& button = Card("velmora.noads");
    auto& offer = button.node().AddComponent<game::NoAdsButtonExample>();
    // The offer receives a pointer to the product here. With a product it writes the remove-ads
    // line checked below; the restore test covers the path without one.
    button.onPurchaseComplete.AddBoundListener(
        [&offer](const engine::StoreProduct& p) { offer.OnPurchaseComplete(&p); });
    world.Step(3);
    engine::Node* row = button.node().parent();
    ASSERT_TRUE(row->activeSelf()) << "the offer shows while ads are on";
    Tap(world, button.node());
    PressOnSheet(game::StoreSheet::BuyName);
    // The non-consumable ends in Purchased, where the coins went back to Unpurchased.
    EXPECT_EQ(button.State(), State::Purchased);
    EXPECT_FALSE(row->activeSelf());
    EXPECT_TRUE(game::AdManager::IsRemoveAds());
    EXPECT_TRUE(world.log().Contains(std::string(game::NoAdsButtonExample::RemoveAdsLine)));

    // A card made later knows at once, before the store has answered.
    states.clear();
    // states was cleared just before, so its front entry belongs to this card; the earlier card
    // logged Initializing first.
    game::PurchaseButton& later = Card("velmora.noads");
    world.Step();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), State::Purchased);
    EXPECT_EQ(later.State(), State::Purchased);

    states.clear();
    game::PurchaseButton& wrong = Card("velmora.not-in-catalogue");
    world.Step();
    EXPECT_EQ(wrong.State(), State::Error);
    EXPECT_TRUE(world.log().Contains("Catalog has no item with id: velmora.not-in-catalogue"));
}

TEST_F(PurchaseButtonTest, RestoreGivesBackWhatTheStoreKnowsAndHidesTheOffer) {
    // Bought once; then this device's record and flag are gone (a reset record, a new phone).
    game::PurchaseButton& button = Card("velmora.noads");
    world.Step(3);
    Tap(world, button.node());
    PressOnSheet(game::StoreSheet::BuyName);
    // The record and the flag are cleared separately because they are stored separately. The store
    // object stays installed, so it still knows the purchase.
    game::PurchaseManager::Instance().ResetData();
    engine::Prefs::DeleteKey("RemoveAds");
    // Without this guard the HasProduct check after the restore could pass on a record that was
    // never lost.
    ASSERT_FALSE(game::PurchaseManager::Instance().HasProduct("velmora.noads"));

    engine::Node& root = game::panels::OverlayRoot("Settings", 20);
    engine::Node& row = root.CreateChild("OfferRow");
    game::panels::Fill(row);
    engine::Node& offerNode = row.CreateChild("Offer");
    auto& offer = offerNode.AddComponent<game::NoAdsButtonExample>();
    engine::Button& restoreButton =
        game::panels::LabelButton(root, "Restore", "Restore", game::panels::Mist, game::panels::Ink);
    game::panels::Place(restoreButton.node(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {400, 120});
    auto& restore = restoreButton.node().AddComponent<game::RestorePurchase>();
    restore.button = &restoreButton;
    restore.NoAdsButton = &offer;
    world.Step(2);
    // The offer must be visible before the restore, or its hiding would prove nothing.
    ASSERT_TRUE(row.activeSelf());
    Tap(world, restoreButton.node());
    EXPECT_TRUE(game::PurchaseManager::Instance().HasProduct("velmora.noads"));
    EXPECT_TRUE(game::AdManager::IsRemoveAds());
    EXPECT_FALSE(row.activeSelf()) << "the offer goes";
    // The log is never cleared in this test, so the line must be missing from the first purchase
    // too: that card had no offer bound to it.
    EXPECT_FALSE(world.log().Contains("REMOVE ADS")) << "a restore completes the offer without a product";
}

}  // namespace
