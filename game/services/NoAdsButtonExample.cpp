/*
 * Hides a no-ads offer by switching off a node, both when the offer starts or is enabled and when
 * its purchase completes. DeactivateAll applies the same step to the offers found in the loaded
 * scenes.
 */
#include "game/services/NoAdsButtonExample.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/services/AdManager.h"
#include "game/services/PurchaseManager.h"

namespace game {

void NoAdsButtonExample::Refresh() {
    isEnable = PurchaseManager::Instance().HasProduct(noAdsProductId);
    if (isEnable || AdManager::IsRemoveAds()) Deactivate();
}

void NoAdsButtonExample::OnPurchaseComplete(const engine::StoreProduct* product) {
    Deactivate();
    if (AdManager* ads = AdManager::Instance()) ads->DestroyAllAds();
    // A null product skips only this log line; the hiding and the ad removal above do not depend
    // on it.
    if (product != nullptr) engine::Log::Info(RemoveAdsLine);
}

void NoAdsButtonExample::Deactivate() {
    // The parent is hidden so that whatever surrounds the button goes too; a root node has no
    // parent and hides itself.
    engine::Node* target = node().parent() != nullptr ? node().parent() : &node();
    target->SetActive(false);
}

void NoAdsButtonExample::DeactivateAll() {
    while (NoAdsButtonExample* offer = engine::SceneManager::FindAny<NoAdsButtonExample>()) offer->Deactivate();
}

}  // namespace game
