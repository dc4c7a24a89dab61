#pragma once
// SaleButton: a store purchase button that, while the remote settings run a sale, shows the
// struck-through "before" price in orange next to the current one. ComboButton retires the combo
// pack once bought; MoreCoinButton and MoreDiamondButton only report their taps.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/services/PurchaseButton.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RichText;
class Text;
}  // namespace engine

namespace game {

class SaleButton : public PurchaseButton {
public:
    static constexpr float NoSaleY = -213.3f;

    void OnStart() override;
    void UpdateUI(const engine::StoreProduct& product) override;
    void Hide();
    /// Stretches the price label over its parent.
    void Resize();
    void Call(ButtonState buttonState);
    static bool TryGetCurrencySymbol(std::string_view isoCode, std::string& symbol);
    /// The struck text: "<s color=#ff7b00>" + the before price in the culture's money format
    /// without its currency sign + symbol + "</s> "; nothing when the percentage gives no price.
    static std::optional<std::string> StruckPrice(double price, double percent, std::string_view cultureName,
                                                  std::string_view symbol);

    engine::Handle<engine::RichText> saleText;
};

class ComboButton : public engine::Component {
public:
    static constexpr std::string_view PurchasedText = "Purchased";
    /// Stores "shop_combo" = 1, shows "Purchased" and hides its own node.
    void Deactivate();

    engine::Handle<engine::Text> text;
};

class MoreCoinButton : public engine::Component {
public:
    void OnClick();
};

class MoreDiamondButton : public engine::Component {
public:
    void OnClick();
};

}  // namespace game
