/*
 * Links a button to the store's restore call and passes a success on to the no-ads offer. Both
 * callbacks hold a Handle, so a control destroyed meanwhile is skipped.
 */
#include "game/services/RestorePurchase.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/services/NoAdsButtonExample.h"
#include "game/services/OutsideServices.h"
#include "game/services/PurchaseManager.h"

namespace game {

void RestorePurchase::OnStart() {
    if (!OutsideServices::Store().supportsRestore()) {
        node().Destroy();
        // Leaves before a listener is added to a control that is being removed.
        return;
    }
    if (engine::Button* tap = button.Get())
        tap->onClick.AddBoundListener([self = engine::Handle<RestorePurchase>(this)] {
            if (RestorePurchase* target = self.Get()) target->Restore();
        });
}

void RestorePurchase::Restore() {
    const engine::Handle<RestorePurchase> self(this);
    PurchaseManager::Instance().RestorePurchases(
        [self] {
            RestorePurchase* target = self.Get();
            if (target == nullptr) return;
            // A restore names no single product, hence the nullptr.
            if (NoAdsButtonExample* offer = target->NoAdsButton.Get()) offer->OnPurchaseComplete(nullptr);
        },
        [](PurchaseError) {});
}

}  // namespace game
