#pragma once
// BuyButton: how an offer is paid for: coins, diamonds, a rewarded video, or real money through the
// store (the store's purchase button on the same offer handles that tap). A paid offer grants its
// pack once and opens the success panel.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/InterfaceEvent.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Text;
struct StoreProduct;
}  // namespace engine

namespace game {

class Package;

class BuyButton : public engine::Component {
public:
    /// The button's own payment kinds, apart from the wallet's MoneyType.
    enum class MoneyType : int32_t { Coin = 0, Diamond = 1, Video = 2, USD = 3 };

    static constexpr std::string_view NotEnoughGemsKey = "not_enough_gems";
    static constexpr std::string_view NotEnoughGemsText = "Not enough diamonds";
    static constexpr std::string_view NotEnoughCoinsKey = "not_enough_coins";
    static constexpr std::string_view NotEnoughCoinsText = "Not enough coins";

    /// Finds the label and the button; for coins, diamonds and videos the tap runs Purchase and,
    /// for coins and diamonds, the label shows the price.
    void OnStart() override;

    void Purchase();
    void WatchVideo();
    /// After paying with coins or diamonds (or a video through the pack's own flow).
    void PurchaseSuccess();
    /// Bound to the store purchase button's completion for USD offers.
    void PurchaseSuccessful(const engine::StoreProduct& product);

    // Scene configuration
    engine::Handle<engine::Button> button;
    MoneyType moneyType = MoneyType::Coin;
    engine::Handle<Package> package;
    engine::Handle<engine::Text> _text;  // the price label; the first text under the button
    float value = 0;                     // the price in coins or diamonds
    engine::InterfaceEvent<> onSuccess;  // run after a video payment
    std::string eventLog;                // advertisement placement of the video reports

private:
    void Grant();
};

}  // namespace game
