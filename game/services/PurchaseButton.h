#pragma once
// PurchaseButton: shows one store product (title, description, price) on a button and buys it when
// tapped. It follows the product through Initializing, Unpurchased, Processing, Purchased and Error,
// and tells the packs that listen to it when a purchase completes or fails.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/InterfaceEvent.h"
#include "game/services/IPurchaseAdapter.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class PurchaseButton : public engine::Component, public IPurchaseButton {
public:
    enum class ButtonState : int32_t { Initializing = 0, Unpurchased = 1, Processing = 2, Purchased = 3, Error = 4 };
    static constexpr std::string_view EmptyIdLine = "PurchaseButton: the store product identifier is empty";
    static constexpr std::string_view NoCatalogItemLine = "Catalog has no item with id: {0}";
    static constexpr double RetrySeconds = 3;

    void OnStart() override;
    void OnDestroy() override;

    const std::string& StoreProductId() const { return storeProductId; }
    ButtonState State() const { return state; }
    void UpdateButton() override;
    void EnableButton(bool enable) override;
    virtual void UpdateUI(const engine::StoreProduct& product);
    void SetState(ButtonState value);
    /// The tap: buys the product.
    void Purchase();

    std::string storeProductId;
    ButtonState state = ButtonState::Initializing;
    engine::InterfaceEvent<ButtonState> onChangeButtonState;
    engine::InterfaceEvent<const engine::StoreProduct&> onPurchaseComplete;
    engine::InterfaceEvent<const engine::StoreProduct*, PurchaseError> onPurchaseFailed;
    engine::Handle<engine::Text> titleLabel;
    engine::Handle<engine::Text> descriptionLabel;
    engine::Handle<engine::Text> priceLabel;
    bool isAvailableByState = false;
    bool isAvailableByManager = true;

private:
    engine::Routine RetryLater();
    void UpdateAvailable();
    engine::Button* FindButton();

    engine::Handle<engine::Button> button;
    bool registered = false;
    int updateRound = 0;  // a newer update makes the answers of older ones stale
};

}  // namespace game
