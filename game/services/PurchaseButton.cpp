/*
 * Ties one store product to a button: it asks the purchase manager for the product's details,
 * shows them, and starts a purchase on a tap. Progress is kept as a state, and the button is
 * tappable only when both that state and the manager allow it. Answers from the manager may come
 * after the button is gone or has been updated again, so callbacks hold a handle and product-info
 * answers also carry a round number. The button is registered with the manager from start to
 * destruction.
 */
#include "game/services/PurchaseButton.h"

#include "engine/core/Log.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/PurchaseManager.h"

#include <fmt/format.h>

namespace game {

// Looks the button component up once and keeps the handle; the result is null when the node has
// none, so callers check it.
engine::Button* PurchaseButton::FindButton() {
    if (!button) button = engine::Handle<engine::Button>(node().GetComponent<engine::Button>());
    return button.Get();
}

void PurchaseButton::OnStart() {
    if (engine::Button* tap = FindButton())
        tap->onClick.AddBoundListener([self = engine::Handle<PurchaseButton>(this)] {
            if (PurchaseButton* target = self.Get()) target->Purchase();
        });
    // The first state is set before registering; AddButton then calls EnableButton at once with
    // the manager's current setting.
    UpdateButton();
    PurchaseManager::Instance().AddButton(this);
    registered = true;
}

// Uses Existing rather than Instance so that destroying a button never creates a purchase manager.
// The manager holds raw pointers, which is why a registered button must be removed here.
void PurchaseButton::OnDestroy() {
    // A service already gone (the game is ending) has forgotten its buttons.
    if (PurchaseManager* service = registered ? PurchaseManager::Existing() : nullptr) service->RemoveButton(this);
    registered = false;
}

void PurchaseButton::UpdateButton() {
    // Each update takes a new number and its callbacks compare it. If update 4 is still waiting
    // when update 5 starts, the answer to 4 finds updateRound at 5 and is dropped.
    const int round = ++updateRound;
    PurchaseManager& service = PurchaseManager::Instance();
    // An empty identifier or one unknown to the catalog ends in Error without a retry, because
    // only a failed product-info request starts RetryLater.
    if (storeProductId.empty()) {
        engine::Log::Error(EmptyIdLine);
        SetState(ButtonState::Error);
        return;
    }
    const std::optional<engine::ProductDefinition> entry = service.GetProduct(storeProductId);
    if (!entry) {
        engine::Log::Error(fmt::format(NoCatalogItemLine, storeProductId));
        SetState(ButtonState::Error);
        return;
    }
    // A consumable is never treated as purchased, so it can be bought again.
    const bool purchased = entry->type != engine::ProductType::Consumable && service.HasProduct(storeProductId);
    SetState(purchased ? ButtonState::Purchased : ButtonState::Initializing);
    const engine::Handle<PurchaseButton> self(this);
    service.LoadProductInfo(
        storeProductId,
        [self, round, purchased](const engine::StoreProduct& product) {
            PurchaseButton* target = self.Get();
            if (target == nullptr || round != target->updateRound) return;
            // An owned product keeps its Purchased state but still gets its texts filled in.
            if (!purchased) target->SetState(ButtonState::Unpurchased);
            target->UpdateUI(product);
        },
        [self, round](const engine::StoreProduct*, PurchaseError) {
            PurchaseButton* target = self.Get();
            if (target == nullptr || round != target->updateRound) return;
            target->SetState(ButtonState::Error);
            target->StartRoutine(target->RetryLater());
        });
}

// Runs the whole update again after 3 seconds. Another failed request starts another wait, so
// attempts go on until one succeeds or the button ends.
engine::Routine PurchaseButton::RetryLater() {
    // The routine belongs to this button and ends with it.
    co_await engine::Seconds{static_cast<float>(RetrySeconds)};
    UpdateButton();
}

void PurchaseButton::UpdateUI(const engine::StoreProduct& product) {
    if (engine::Text* title = titleLabel.Get()) title->text = product.title;
    if (engine::Text* description = descriptionLabel.Get()) description->text = product.description;
    if (engine::Text* price = priceLabel.Get()) price->text = product.priceText;
}

void PurchaseButton::Purchase() {
    if (!isAvailableByState || !isAvailableByManager) return;
    // Leaving Unpurchased clears isAvailableByState, so a second tap during the purchase returns
    // at the check above.
    SetState(ButtonState::Processing);
    const engine::Handle<PurchaseButton> self(this);
    PurchaseManager::Instance().Purchase(
        storeProductId,
        [self](const engine::StoreProduct& product) {
            PurchaseButton* target = self.Get();
            if (target == nullptr) return;
            // A consumable goes back to Unpurchased and is tappable again; other products stay
            // locked as Purchased.
            target->SetState(product.type == engine::ProductType::Consumable ? ButtonState::Unpurchased
                                                                             : ButtonState::Purchased);
            target->onPurchaseComplete.Invoke(product);
        },
        [self](const engine::StoreProduct* product, PurchaseError error) {
            PurchaseButton* target = self.Get();
            if (target == nullptr) return;
            target->SetState(ButtonState::Unpurchased);
            target->onPurchaseFailed.Invoke(product, error);
        });
}

// The event fires last, so listeners see the new state and the updated button together.
void PurchaseButton::SetState(ButtonState value) {
    state = value;
    isAvailableByState = value == ButtonState::Unpurchased;
    UpdateAvailable();
    onChangeButtonState.Invoke(value);
}

void PurchaseButton::EnableButton(bool enable) {
    isAvailableByManager = enable;
    UpdateAvailable();
}

void PurchaseButton::UpdateAvailable() {
    // Tappable only while the product can be bought and the service takes purchases.
    if (engine::Button* tap = FindButton()) tap->interactable = isAvailableByState && isAvailableByManager;
}

}  // namespace game
