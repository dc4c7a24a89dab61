// Priced buttons and their packs: the exact price buys, one coin less shows the notice, a pack's
// kind, and ad removal bought for good.

#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/BuyButton.h"
#include "game/economy/Package.h"
#include "game/economy/SaleButton.h"
#include "game/rewards/AniNoti.h"
#include "tests/game/rewards/MenuRewardsWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LocalInstant;
using testing_support::MenuRewardsWorld;

// Tries each pack at its exact price and one below. With 500 coins the balance ends at 0; with 499
// it stays 499 and the notice names the missing currency.
TEST(BuyButtonTest, TheExactPriceBuysAndOneLessShowsTheNotice) {
    struct Case {
        const char* offer;
        const char* balanceKey;
        int held;
        int price;
        // Null marks a case in which the purchase goes through and no notice may appear.
        const char* notice;
    };
    const Case cases[] = {{"HintPack", "Coin", 500, 500, nullptr},
                          {"HintPack", "Coin", 499, 500, "Not enough coins"},
                          {"CoinPack", "Diamond", 10, 10, nullptr},
                          {"CoinPack", "Diamond", 9, 10, "Not enough diamonds"}};
    for (const Case& c : cases) {
        // A new world for each case, so that neither the balance nor a notice from the case before
        // can affect the result.
        MenuRewardsWorld world(LocalInstant(engine::TimeZone::Utc(), 2026, 8, 1, 10, 0), "UTC");
        // Saved before the menu opens, so the menu starts with this balance.
        game::SaveSystem::SaveInt(c.balanceKey, c.held);
        world.OpenMenu();
        world.Play(std::string("tap ") + c.offer + "\n");
        const int left = game::SaveSystem::LoadInt(c.balanceKey, 0);
        if (c.notice == nullptr) {
            EXPECT_EQ(left, c.held - c.price) << c.offer << " " << c.held;
            EXPECT_FALSE(game::AniNoti::Instance()->IsToastShown());
        } else {
            EXPECT_EQ(left, c.held) << c.offer << " " << c.held << ": nothing spent";
            // Three is the number of tips held before the tap, so an unchanged count shows that
            // the refused pack gave nothing.
            EXPECT_EQ(world.Tips(), 3) << "nothing granted";
            EXPECT_EQ(game::AniNoti::Instance()->text->text, c.notice);
        }
    }
}

// The kind follows the entries: none gives Non, one gives its own type, and a second makes it Non
// again. It is read after each direct change to settings, so it must not be fixed when the pack is
// created.
TEST(PackageTest, APackOfOneEntryHasItsKindAndMixedPacksNone) {
    testing_support::GameWorld world;
    testing_support::OpenEmptyLevel(world);
    auto& pack = engine::Node::Create("Pack").AddComponent<game::Package>();
    EXPECT_EQ(pack.type(), game::RewardType::Non);
    pack.settings.push_back({.target = {}, .value = 5, .text = {}, .type = game::RewardType::Coin});
    EXPECT_EQ(pack.type(), game::RewardType::Coin);
    pack.settings.push_back({.target = {}, .value = 1, .text = {}, .type = game::RewardType::Tip});
    EXPECT_EQ(pack.type(), game::RewardType::Non);
}

TEST(PackageTest, APackWithAdRemovalRemovesAdvertisementsForGood) {
    MenuRewardsWorld world(LocalInstant(engine::TimeZone::Utc(), 2026, 8, 1, 10, 0), "UTC");
    world.OpenMenu();
    auto& pack = engine::Node::Create("Pack").AddComponent<game::Package>();
    // The value is 0 on purpose: ad removal has to follow from the entry's type, not from an
    // amount.
    pack.settings.push_back({.target = {}, .value = 0, .text = {}, .type = game::RewardType::NoAds});
    pack.settings.push_back({.target = {}, .value = 7, .text = {}, .type = game::RewardType::Diamond});
    // This pack is mixed, so its kind is Non. Reward must therefore go through the entries and
    // cannot rely on the kind of the pack.
    pack.Reward();
    EXPECT_EQ(engine::Prefs::GetInt("RemoveAds"), 1);
    EXPECT_EQ(world.Diamonds(), 7);
}

}  // namespace

namespace {

// The percent is the share still paid, so the earlier price is price * 100 / percent: 4.99 at 50
// gives 9.98, and 2000 at 10 gives 20000. At 100 the price stays as it is, and at 0 there is
// nothing to divide by and no text is returned.
TEST(SaleButtonTest, TheStruckPriceIsTheBeforePriceInTheCulturesFormatWithTheSymbolAfter) {
    struct Case {
        double price;
        double percent;
        const char* culture;
        const char* symbol;
        std::optional<std::string> struck;
    };
    // The amount is written in the culture's format, that format's own currency sign is removed,
    // and the given symbol is put after the number. The trailing space after the closing tag is
    // part of the result.
    const Case cases[] = {
        {4.99, 50, "en-US", "$", "<s color=#ff7b00>9.98$</s> "},
        {4.99, 100, "th-TH", "฿", "<s color=#ff7b00>4.99฿</s> "},
        {6000, 50, "en-US", "$", "<s color=#ff7b00>12.000$</s> "},   // from 10000 on: no decimals, "." groups
        {1.5, 50, "xx-XX", "", "<s color=#ff7b00>3.00</s> "},        // the invariant format's sign dropped
        {6.99, 50, "de-DE", "€", "<s color=#ff7b00>13,98€</s> "},    // a sign after the number goes too
        {9.99, 50, "pt-BR", "R$", "<s color=#ff7b00>19,98R$</s> "},  // and a sign of two characters
        {2000, 10, "fr-FR", "€", "<s color=#ff7b00>20.000€</s> "},   // from 10000 on, the en-US form
        {4.99, 0, "en-US", "$", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::SaleButton::StruckPrice(c.price, c.percent, c.culture, c.symbol), c.struck) << c.price;
    // One string is used for all lookups, so the last one shows that an unknown code also empties
    // what the previous lookup left there.
    std::string symbol;
    EXPECT_TRUE(game::SaleButton::TryGetCurrencySymbol("USD", symbol));
    EXPECT_EQ(symbol, "$");
    EXPECT_TRUE(game::SaleButton::TryGetCurrencySymbol("EUR", symbol));
    EXPECT_EQ(symbol, "€");
    EXPECT_FALSE(game::SaleButton::TryGetCurrencySymbol("XYZ", symbol));
    EXPECT_EQ(symbol, "");
}

// The shop entry is marked as a sale, yet the button has to take the layout without one once
// UpdateUI receives the store's product.
TEST(SaleButtonTest, WithoutASaleTheButtonMovesDownAndShowsNoStruckPrice) {
    MenuRewardsWorld world(LocalInstant(engine::TimeZone::Utc(), 2026, 8, 1, 10, 0), "UTC");
    game::MenuRewardsBalance balance = testing_support::TestBalance();
    balance.shop.push_back({.name = "Combo",
                            .key = {},
                            .price = {.kind = game::BalancePrice::Kind::USD,
                                      .value = 0,
                                      .placement = {},
                                      .product = "velmora.combo",
                                      .sale = true,
                                      .combo = true},
                            .contents = {{game::RewardType::Coin, 100}}});
    world.OpenMenu(balance);
    world.Step(10);
    auto& sale = *MenuRewardsWorld::Find("Combo").GetComponent<game::SaleButton>();
    // Carries only the id, price and currency. The id matches the product named in the shop entry
    // above.
    engine::StoreProduct product;
    product.id = "velmora.combo";
    product.price = 4.99;
    product.currencyCode = "USD";
    sale.UpdateUI(product);
    EXPECT_EQ(engine::RectTransform::Of(sale.node()).anchoredPosition(), (engine::Vec2{0, game::SaleButton::NoSaleY}));
    // The label's node is switched off, so whatever text it holds is not shown.
    EXPECT_FALSE(sale.saleText->node().activeSelf());
}

// Calls Deactivate directly, without a purchase. It has three effects: a stored mark, a changed
// label and a hidden node.
TEST(ComboButtonTest, ABoughtComboIsMarkedAndRetired) {
    testing_support::GameWorld world;
    testing_support::OpenEmptyLevel(world);
    engine::Node& node = engine::Node::Create("Combo");
    auto& combo = node.AddComponent<game::ComboButton>();
    // Wired by hand because no menu builds this button, and needed before Deactivate, which writes
    // to the label.
    combo.text = &node.CreateChild("Label").AddComponent<engine::Text>();
    combo.Deactivate();
    // Kept in the preferences rather than on the node, so the mark does not depend on this button
    // staying alive.
    EXPECT_EQ(engine::Prefs::GetInt("shop_combo"), 1);
    EXPECT_EQ(combo.text->text, "Purchased");
    EXPECT_FALSE(node.activeSelf());
}

}  // namespace
