/*
 * Builds the coin shop from a made-up balance and checks its paging by where the cards land on the
 * screen. The fixture fills the offers first, because the scene builder reads them when the scene
 * loads. The tests move the pager, wait until it is idle, and compare card centres, page counts
 * and the colours of the dots.
 */
#include "game/ui/ItemStore.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/MenuRewardsBalance.h"
#include "game/ui/SwipeControl.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Four coin offers in a 1048-unit frame: three on the first page, one on the second.
class ItemStoreTest : public testing::Test {
protected:
    ItemStoreTest() {
        engine::Screen::SetSize(1080, 1920);
        // Gives Offer1 to Offer4, priced 100 to 400 and holding 10 to 40 coins.
        for (int i = 1; i <= 4; ++i) {
            game::BalanceOffer offer;
            offer.name = "Offer" + std::to_string(i);
            offer.price.value = 100 * i;
            offer.contents = {{game::RewardType::Coin, 10 * i}};
            balance.shop.push_back(offer);
        }
        engine::SceneManager::Register("Menu", [this](engine::Scene& scene) {
            engine::Node& canvas = scene.CreateNode("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Node& area = canvas.CreateChild("OfferArea");
            engine::RectTransform::Of(area).SetSizeDelta({1048, 380});
            store = &game::BuildItemStore(area, balance);
        });
        engine::SceneManager::LoadScene("Menu");
        world.Step(2);
    }
    game::SwipeControl& Pager() const { return *store->pager; }
    // Finds the card's node by the offer's name and gives its centre in screen units, so the value
    // moves with the pager.
    float ScreenX(const std::string& offer) const {
        const engine::RectTransform& rect = engine::RectTransform::Of(*engine::SceneManager::FindNode(offer));
        return rect.LocalToScreen(rect.rect().center()).x;
    }
    // Waits for the swipe to end, for at most 300 frames so that a stuck pager cannot hang the
    // test.
    void Settle() {
        for (int i = 0; i < 300 && Pager().state() != game::SwipeControl::State::Idle; ++i) world.Step();
    }

    testing_support::GameWorld world;
    game::MenuRewardsBalance balance;
    engine::Handle<game::ItemStore> store;
};

TEST_F(ItemStoreTest, ThreeCardsAPageCentredAndTheDotOfTheShownPageLit) {
    ASSERT_EQ(Pager().pageCount(), 2);
    EXPECT_NEAR(ScreenX("Offer2"), 540, 0.5f) << "the middle card of the page is in the middle";
    EXPECT_NEAR(ScreenX("Offer3") - ScreenX("Offer2"), ScreenX("Offer2") - ScreenX("Offer1"), 0.5f);
    ASSERT_EQ(store->dots.size(), 2u);
    EXPECT_EQ(store->dots[0]->color.r, 1.0f) << "coral";
    Pager().SwipeToPage(1);
    Settle();
    // Both positions are read after the swipe, so Offer1 has itself moved one page of 1048 units
    // to the left.
    EXPECT_NEAR(ScreenX("Offer4"), ScreenX("Offer1") + 1048, 0.5f);
    // Three cards share 1048 units, about 349.3 each, so the left one is centred near 540 - 349.3
    // = 190.7.
    EXPECT_NEAR(ScreenX("Offer4"), 540 - 1048 / 3.0f, 0.5f) << "the second page starts where the first did";
    EXPECT_LT(store->dots[0]->color.r, 1.0f);
    EXPECT_EQ(store->dots[1]->color.r, 1.0f);
}

TEST_F(ItemStoreTest, ARetiredOfferClosesUpThePages) {
    // Moves to the second page first, so that the page in view is the one that disappears.
    Pager().SwipeToPage(1);
    Settle();
    engine::SceneManager::FindNode("Offer4Card")->SetActive(false);
    // Gives the pager frames to count its pages again after the card has gone.
    world.Step(2);
    EXPECT_EQ(Pager().pageCount(), 1);
    EXPECT_EQ(Pager().currentPage(), 0) << "no empty page left in view";
    EXPECT_NEAR(ScreenX("Offer2"), 540, 0.5f);
    EXPECT_FALSE(store->dots[1]->node().activeSelf());
}

}  // namespace
