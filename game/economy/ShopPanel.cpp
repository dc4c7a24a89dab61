/*
 * Builds a row of offer cards from the balance data. For each offer BuildOfferButton lays out a
 * card, fills its Package with the contents and puts a BuyButton on the button that sells it.
 * Offers priced in USD also get a PurchaseButton, or a SaleButton when the offer has a sale, and
 * its completed purchase is passed on to the BuyButton. A combo pack adds a ComboButton to the
 * card, which hides the whole card once the pack is bought.
 */
#include "game/economy/ShopPanel.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Text.h"
#include "game/economy/BuyButton.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/Package.h"
#include "game/economy/SaleButton.h"
#include "game/services/PanelKit.h"
#include "game/services/PurchaseButton.h"

#include <string>

namespace game {

namespace {

using namespace panels;

constexpr float OfferWidth = 200;
constexpr float OfferHeight = 300;  // three lines of contents, the struck price and the button
constexpr float ButtonHeight = 70;
// Every offer's button sits where a sale button without a sale moves to: its top edge
// -SaleButton::NoSaleY below the card's top, with the struck price of a sale just above it.
constexpr float ButtonBottom = OfferHeight + SaleButton::NoSaleY - ButtonHeight;
// The button's bottom edge is at 300 - 213.3 - 70 = 16.7 above the card's bottom. The struck price
// starts 2 above the button's top, at 88.7, and ends at 128.7.
constexpr float SalePriceHeight = 40;

std::string_view IconOf(RewardType type) {
    switch (type) {
        case RewardType::Coin:
            return "icon/coin";
        case RewardType::Diamond:
            return "icon/diamond";
        case RewardType::Tip:
            return "icon/hint";
        case RewardType::NoAds:
            return "icon/noads";
        case RewardType::Non:
            break;
    }
    return {};
}

// Casts by number, so both enums must give the same kinds the same values; a kind added to or
// moved in one needs the same change in the other.
BuyButton::MoneyType KindOf(BalancePrice::Kind kind) { return static_cast<BuyButton::MoneyType>(kind); }

}  // namespace

BuyButton& BuildOfferButton(engine::Node& parent, const BalanceOffer& offer) {
    engine::Node& card = parent.CreateChild(offer.name + "Card");
    Place(card, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {OfferWidth, OfferHeight});
    Panel(card, Paper, false, "card");
    auto& pack = card.AddComponent<Package>();
    const float rowHeight = 48;
    // Rows start 16 below the card's top and are 48 high, so three end at 16 + 3 * 48 = 160, which
    // is 140 above the bottom and clear of the struck price that ends at 128.7. A fourth row would
    // reach down to 92 and overlap it.
    for (std::size_t i = 0; i < offer.contents.size(); ++i) {
        const BalanceEntry& entry = offer.contents[i];
        engine::Node& line = card.CreateChild("Content" + std::to_string(i + 1));
        Place(line, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16 - rowHeight * static_cast<float>(i)}, {-20, rowHeight});
        engine::Node& icon = line.CreateChild("Icon");
        Place(icon, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {40, 40});
        Panel(icon, entry.type == RewardType::Tip ? Ink : Paper, false, IconOf(entry.type));
        engine::Node& amount = line.CreateChild("Amount");
        Place(amount, {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-60, 0});
        engine::Text& label = Label(amount, "", 32, engine::TextAlignment::MiddleCenter, Ink);
        Package::Setting setting;
        setting.target = &line;
        setting.value = entry.value;
        // An ad-removal line gives the pack no text, since Package::OnStart would write "x" and
        // the value over "No ads".
        setting.text = entry.type == RewardType::NoAds ? nullptr : &label;
        setting.type = entry.type;
        if (entry.type == RewardType::NoAds) label.text = "No ads";
        pack.settings.push_back(setting);
    }
    const bool video = offer.price.kind == BalancePrice::Kind::Video;
    engine::Button& button = LabelButton(card, offer.name, video ? "Watch" : "", video ? Coral : Teal, Paper);
    Place(button.node(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, ButtonBottom}, {OfferWidth - 20, ButtonHeight});
    // The button's text is taken to be its first child, here and for the price label below.
    if (engine::Text* label = button.node().GetChild(0).GetComponent<engine::Text>()) label->fontSize = 40;
    auto& buy = button.node().AddComponent<BuyButton>();
    buy.button = &button;
    buy.moneyType = KindOf(offer.price.kind);
    buy.package = &pack;
    buy.value = static_cast<float>(offer.price.value);
    buy.eventLog = offer.price.placement;
    if (offer.price.kind == BalancePrice::Kind::USD) {
        // Either kind of button is handled as a PurchaseButton once made, so the product, price
        // label and listeners are set in one place for both.
        PurchaseButton* storeButton = nullptr;
        if (offer.price.sale) {
            // Hung by its top edge from the card's top edge, so that the place a sale-less button
            // moves to (SaleButton::NoSaleY) is the bottom row where every offer has its button.
            Place(button.node(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, SaleButton::NoSaleY},
                  {OfferWidth - 20, ButtonHeight});
            auto& sale = button.node().AddComponent<SaleButton>();
            engine::Node& struck = card.CreateChild("SalePrice");
            Place(struck, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, ButtonBottom + ButtonHeight + 2},
                  {OfferWidth - 20, SalePriceHeight});
            auto& text = struck.AddComponent<engine::RichText>();
            text.fontSize = 32;
            text.alignment = engine::TextAlignment::MiddleCenter;
            text.color = Ink;
            text.raycastTarget = false;
            sale.saleText = &text;
            storeButton = &sale;
        } else {
            storeButton = &button.node().AddComponent<PurchaseButton>();
        }
        PurchaseButton& store = *storeButton;
        store.storeProductId = offer.price.product;
        store.priceLabel = button.node().GetChild(0).GetComponent<engine::Text>();
        // A purchase can complete after the panel is gone, so the listener holds a handle and does
        // nothing when the button no longer exists.
        store.onPurchaseComplete.AddListener(
            [target = engine::Handle<BuyButton>(&buy)](const engine::StoreProduct& product) {
                if (BuyButton* paid = target.Get()) paid->PurchaseSuccessful(product);
            });
        // The combo component sits on the card, not on the button, so Deactivate hides the whole
        // offer. Its listener is added after the one that passes the purchase to the BuyButton.
        if (offer.price.combo) {
            auto& combo = card.AddComponent<ComboButton>();
            combo.text = store.priceLabel;
            store.onPurchaseComplete.AddListener(
                [target = engine::Handle<ComboButton>(&combo)](const engine::StoreProduct&) {
                    if (ComboButton* bought = target.Get()) bought->Deactivate();
                });
            // A combo bought in an earlier run stays retired.
            if (engine::Prefs::GetInt(ComboButtonPrefKey::ShopCombo) == 1) card.SetActive(false);
        }
    }
    return buy;
}

void BuildShopPanel(engine::Node& parent, const MenuRewardsBalance& balance) {
    engine::Node& root = parent.CreateChild("ShopPanel");
    Fill(root);
    auto& row = root.AddComponent<engine::HorizontalRow>();
    row.spacing = 10;
    row.childAlignment = engine::RowAlignment::MiddleLeft;
    row.fitWidth = false;
    for (const BalanceOffer& offer : balance.shop) BuildOfferButton(root, offer);
}

}  // namespace game
