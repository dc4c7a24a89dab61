/*
 * Adds a struck-through earlier price to a store button. A product update arrives in UpdateUI,
 * which asks the remote settings whether a sale runs, looks up the currency symbol, lets
 * StruckPrice work out the text and then shows or hides the sale label. An error state, or being
 * offline at the start check, hides that label too, and a later UpdateUI during a sale can show it
 * again. The small classes at the end retire the bought combo pack and report taps.
 */
#include "game/economy/SaleButton.h"

#include "engine/scene/Node.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Culture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyFormat.h"
#include "game/economy/EconomyKeys.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/RemoteSettings.h"

namespace game {

void SaleButton::OnStart() {
    PurchaseButton::OnStart();
    onChangeButtonState.AddListener(this, &SaleButton::Call);
    if (!saleText) return;
    // The answer may come after this button is gone, so the callback holds a handle and looks the
    // button up again.
    if (AdManager* ads = AdManager::Instance())
        ads->CheckInternetStatus([self = engine::Handle<SaleButton>(this)](bool online) {
            if (SaleButton* alive = self.Get(); alive != nullptr && !online) alive->Hide();
        });
}

void SaleButton::Call(ButtonState buttonState) {
    if (buttonState == ButtonState::Error) Hide();
}

void SaleButton::Hide() {
    if (engine::RichText* sale = saleText.Get()) sale->node().SetActive(false);
}

void SaleButton::Resize() {
    engine::Text* label = priceLabel.Get();
    if (label == nullptr) return;
    engine::RectTransform& rect = engine::RectTransform::Of(label->node());
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

bool SaleButton::TryGetCurrencySymbol(std::string_view isoCode, std::string& symbol) {
    const std::optional<std::string> found = CurrencyFormat::SymbolOf(isoCode);
    symbol = found.value_or("");
    return found.has_value();
}

// The percentage is the share of the earlier price that is still paid: 4.99 at 50 gives 4.99 * 100
// / 50 = 9.98. Testing !(percent > 0) refuses NaN as well.
std::optional<std::string> SaleButton::StruckPrice(double price, double percent, std::string_view cultureName,
                                                   std::string_view symbol) {
    // A percentage of 0 or less (a bad remote value) gives no "before" price to show.
    if (!(percent > 0)) return std::nullopt;
    const double before = price * 100 / percent;
    // The number without the culture's currency sign, wherever the culture puts it, so that the
    // store's own symbol follows it alone: "9.98$" in en-US, "13,98$" in de-DE.
    const CurrencyFormat& culture = CurrencyFormat::Of(cultureName);
    // From 10000 up the decimals are dropped and dots group the digits whatever the culture:
    // 250000 at 50 gives "500.000".
    const std::string text = before < 10000 ? culture.FormatAmount(before, culture.decimals, culture.group)
                                            : CurrencyFormat::Of("en-US").FormatAmount(before, 0, ".");
    return "<s color=#ff7b00>" + text + std::string(symbol) + "</s> ";
}

void SaleButton::UpdateUI(const engine::StoreProduct& product) {
    PurchaseButton::UpdateUI(product);
    engine::RichText* sale = saleText.Get();
    if (sale == nullptr) return;
    if (!RemoteSettings::GetBool(RemoteKey::IsSale)) {
        engine::RectTransform::Of(node()).SetAnchoredPosition({0, NoSaleY});
        Hide();
        return;
    }
    std::string symbol;
    // An unknown currency leaves the symbol empty, and the struck price is then a bare number.
    TryGetCurrencySymbol(product.currencyCode, symbol);
    const std::optional<std::string> struck = StruckPrice(
        product.price, RemoteSettings::GetDouble(RemoteKey::PercentComboSale), engine::Culture::Current().name, symbol);
    if (!struck) {
        Hide();
        return;
    }
    sale->node().SetActive(true);
    sale->text = *struck;
}

void ComboButton::Deactivate() {
    // BuildOfferButton reads this mark when it builds the card and hides the card if it is 1.
    engine::Prefs::SetInt(ComboButtonPrefKey::ShopCombo, 1);
    if (engine::Text* label = text.Get()) label->text = std::string(PurchasedText);
    node().SetActive(false);
}

void MoreCoinButton::OnClick() {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(AnalyticsEvent::MoreCoinClick));
}

void MoreDiamondButton::OnClick() {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(AnalyticsEvent::MoreDiamondClick));
}

}  // namespace game
