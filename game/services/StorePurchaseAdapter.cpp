/*
 * Passes purchase requests to the store and its answers back to the callers' callbacks. Work that
 * needs the running store goes through WhenStarted, which queues it until the start succeeds or
 * fails; each step then checks the state itself. A purchase runs from Purchase through
 * StartPurchase to the store, and ends in Processed or Failed. The callbacks of the purchase under
 * way wait in two members, while the purchasing flag keeps a second one out. Restored products
 * take the same Processed path as bought ones.
 */
#include "game/services/StorePurchaseAdapter.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/services/AdManager.h"
#include "game/services/PurchaseManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace game {

namespace {

constexpr std::string_view UnexpectedLine = "Purchase failed unexpectedly: {0}";

// Gives the start failure a name for the log line in WhenStarted. The switch has no default, so a
// compiler that checks enum switches can point out an enumerator added later without a text.
std::string_view ToString(engine::StoreInitFailure failure) {
    switch (failure) {
        case engine::StoreInitFailure::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case engine::StoreInitFailure::NoProductsAvailable:
            return "NoProductsAvailable";
        case engine::StoreInitFailure::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value that matches none of the cases above.
    return "Unknown";
}

}  // namespace

// The texts repeat the enumerators letter for letter, FailedToInitalize included.
std::string_view ToString(PurchaseError error) {
    switch (error) {
        case PurchaseError::Processing:
            return "Processing";
        case PurchaseError::FailedToInitalize:
            return "FailedToInitalize";
        case PurchaseError::InvalidItem:
            return "InvalidItem";
        case PurchaseError::NetworkUnavailable:
            return "NetworkUnavailable";
        case PurchaseError::NotSupported:
            return "NotSupported";
        case PurchaseError::DeviceSettingsUnavailable:
            return "DeviceSettingsUnavailable";
        case PurchaseError::StoreError:
            return "StoreError";
        case PurchaseError::UserCancelled:
            return "UserCancelled";
        case PurchaseError::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// The catalogue is held as the adapter's own vector, filled here, so later changes on the store's
// side do not reach GetProduct. The store and the manager are held by reference and must outlive
// the adapter.
StorePurchaseAdapter::StorePurchaseAdapter(engine::IPurchaseStore& purchaseStore, PurchaseManager& service)
    : store(purchaseStore), manager(service), catalogue(purchaseStore.Catalogue()) {}

// Looks in the catalogue only, so it answers before the store has started. An unknown id gives
// nullopt.
std::optional<engine::ProductDefinition> StorePurchaseAdapter::GetProduct(const std::string& id) const {
    auto found = std::find_if(catalogue.begin(), catalogue.end(),
                              [&id](const engine::ProductDefinition& entry) { return entry.id == id; });
    if (found == catalogue.end()) return std::nullopt;
    return *found;
}

// Searches the store's live product list, not the catalogue. The pointer leads into the store's
// own vector, so use it at once and do not keep it across anything that may change that list.
const engine::StoreProduct* StorePurchaseAdapter::GetProductInstance(const std::string& id) const {
    const std::vector<engine::StoreProduct>& products = store.Products();
    auto found = std::find_if(products.begin(), products.end(),
                              [&id](const engine::StoreProduct& product) { return product.id == id; });
    return found == products.end() ? nullptr : &*found;
}

// Once the store has answered, `then` runs inside this call; before that it is queued. Failure
// counts as an answer too, so each step has to test for Failed. Nothing moves the state back to
// NotStarted, so after a failed start the later operations fail at once.
void StorePurchaseAdapter::WhenStarted(std::function<void()> then) {
    if (state == StoreState::Ready || state == StoreState::Failed) {
        then();
        return;
    }
    // Queued before the state is tested, so the call that starts the store waits in the same list
    // as the others. With two loads and a purchase asked early, the first load calls Initialize,
    // the other two only queue, and all three run in that order.
    waiting.push_back(std::move(then));
    if (state == StoreState::Starting) return;
    // Set before Initialize, so that an answer arriving inside that call is not overwritten by
    // Starting.
    state = StoreState::Starting;
    auto runWaiting = [this] {
        // The list is taken out before the loop, so a step that calls back into the adapter cannot
        // change the vector being walked.
        std::vector<std::function<void()>> due = std::exchange(waiting, {});
        for (std::function<void()>& step : due) step();
    };
    // Both answers set the state before running the queue, because the queued steps read it to
    // choose between success and failure. The callbacks capture `this`, so the adapter must still
    // exist when the store answers.
    store.Initialize(
        catalogue,
        [this, runWaiting] {
            state = StoreState::Ready;
            runWaiting();
        },
        [this, runWaiting](engine::StoreInitFailure failure) {
            engine::Log::Error(fmt::format(StoreFailedToStartLine, ToString(failure)));
            state = StoreState::Failed;
            runWaiting();
        });
}

// Both failures pass a null product: FailedToInitalize when the store did not start, InvalidItem
// when it does not list the id. Either callback may be empty.
void StorePurchaseAdapter::LoadProductInfo(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) {
    WhenStarted([this, id, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (state == StoreState::Failed) {
            if (onFailure) onFailure(nullptr, PurchaseError::FailedToInitalize);
            return;
        }
        const engine::StoreProduct* product = GetProductInstance(id);
        if (product == nullptr) {
            if (onFailure) onFailure(nullptr, PurchaseError::InvalidItem);
            return;
        }
        if (onSuccess) onSuccess(*product);
    });
}

void StorePurchaseAdapter::LoadProductsInfo(std::function<void(const std::vector<engine::StoreProduct>&)> onSuccess,
                                            ErrorCallback onFailure) {
    WhenStarted([this, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (state == StoreState::Failed) {
            if (onFailure) onFailure(PurchaseError::FailedToInitalize);
            return;
        }
        // Hands over the store's own list by reference; a caller that needs it later should copy
        // it.
        if (onSuccess) onSuccess(store.Products());
    });
}

// Sets the purchasing flag and leaves the checks to StartPurchase once the store has answered.
// From then on each way out has to clear the flag, or every later purchase would be refused with
// Processing.
void StorePurchaseAdapter::Purchase(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) {
    try {
        if (purchasing) {
            // The purchase under way keeps its mark: only one store sheet at a time.
            engine::Log::Error(ForbidInputLine);
            if (onFailure) onFailure(nullptr, PurchaseError::Processing);
            return;
        }
        purchasing = true;  // held from here, so that a second tap while the store starts fails too
        WhenStarted([this, id, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
            StartPurchase(id, onSuccess, onFailure);
        });
    } catch (const std::exception& failure) {
        engine::Log::Error(fmt::format(UnexpectedLine, failure.what()));
        purchasing = false;
        if (onFailure) onFailure(nullptr, PurchaseError::Unknown);
    }
}

// Checks the store's start, then the product, then the network, and opens the store's sheet only
// when all three pass. Each early exit clears the flag before calling back, so the callback may
// already ask for another purchase.
void StorePurchaseAdapter::StartPurchase(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) {
    if (state == StoreState::Failed) {
        purchasing = false;
        if (onFailure) onFailure(nullptr, PurchaseError::FailedToInitalize);
        return;
    }
    const engine::StoreProduct* product = GetProductInstance(id);
    if (product == nullptr || !product->availableToPurchase) {
        purchasing = false;
        // `product` is null for an id the store does not list, and set for one that is listed but
        // not for sale, so the caller can tell the two apart.
        if (onFailure) onFailure(product, PurchaseError::InvalidItem);
        return;
    }
    if (!store.networkReachable()) {
        purchasing = false;
        if (onFailure) onFailure(product, PurchaseError::NetworkUnavailable);
        return;
    }
    // Kept in members because the store's answers arrive later in Processed or Failed, which
    // receive only the product.
    purchaseSucceeded = std::move(onSuccess);
    purchaseFailed = std::move(onFailure);
    // Coming back from the store's sheet is no reason for an app-open advertisement.
    SetShowingAd(true);
    store.InitiatePurchase(
        id, [this](const engine::StoreProduct& bought) { Processed(bought); },
        [this](const engine::StoreProduct& failed, engine::StoreFailureReason) { Failed(failed); });
}

// Ends a purchase the store reports as paid, and also takes each restored product. For a restore
// with no purchase under way both callbacks are empty, so the product is just registered, logged
// and confirmed.
void StorePurchaseAdapter::Processed(const engine::StoreProduct& product) {
    purchasing = false;
    // Both members are emptied before either callback runs, so a callback that starts a new
    // purchase can fill them again without losing its own.
    ProductSuccess onSuccess = std::exchange(purchaseSucceeded, {});
    ProductFailure onFailure = std::exchange(purchaseFailed, {});
    try {
        // A product outside the catalogue grants nothing, whatever the store says.
        if (product.id.empty() || !GetProduct(product.id)) {
            if (onFailure) onFailure(&product, PurchaseError::InvalidItem);
            SetShowingAd(false);
            // A refused product is confirmed as well, so that it does not stay pending in the
            // store.
            store.ConfirmPendingPurchase(product.id);
            return;
        }
        // Registered before the caller hears of it, so the caller's callback runs with the manager
        // already told.
        manager.RegisterPurchasedProduct(product);
        if (onSuccess) onSuccess(product);
        SetShowingAd(false);
        engine::Log::Info(fmt::format(PurchaseReportLine, product.id, product.price, product.currencyCode));
        // Confirmed last: if registering or the callback throws, control goes to the handler below
        // and the purchase is not confirmed.
        store.ConfirmPendingPurchase(product.id);
    } catch (const std::exception& failure) {
        engine::Log::Error(fmt::format(UnexpectedLine, failure.what()));
        SetShowingAd(false);
        if (onFailure) onFailure(nullptr, PurchaseError::Unknown);
    }
}

void StorePurchaseAdapter::Failed(const engine::StoreProduct& product) {
    purchasing = false;
    // Dropped unused, so that it cannot be called for a later product.
    purchaseSucceeded = {};
    ProductFailure onFailure = std::exchange(purchaseFailed, {});
    // Every store failure, a cancel included, reaches the caller as Unknown.
    if (onFailure) onFailure(&product, PurchaseError::Unknown);
    SetShowingAd(false);
}

void StorePurchaseAdapter::RestorePurchases(std::function<void()> onSuccess, ErrorCallback onFailure) {
    WhenStarted([this, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (state == StoreState::Failed) {
            if (onFailure) onFailure(PurchaseError::FailedToInitalize);
            return;
        }
        // Each restored product goes through Processed; the final flag only decides which of the
        // caller's callbacks hears the end of the restore.
        store.RestoreTransactions([this](const engine::StoreProduct& product) { Processed(product); },
                                  [onSuccess, onFailure](bool ok) {
                                      if (ok) {
                                          if (onSuccess) onSuccess();
                                      } else if (onFailure) {
                                          onFailure(PurchaseError::Unknown);
                                      }
                                  });
    });
}

// Answers at once from the catalogue and the manager, without starting the store. An id that is
// unknown or not a subscription gives InvalidItem.
void StorePurchaseAdapter::GetSubscriptionInfo(const std::string& id,
                                               std::function<void(const SubscriptionInfo&)> onSuccess,
                                               ErrorCallback onFailure) {
    const std::optional<engine::ProductDefinition> entry = GetProduct(id);
    if (!entry || entry->type != engine::ProductType::Subscription) {
        if (onFailure) onFailure(PurchaseError::InvalidItem);
        return;
    }
    if (onSuccess) onSuccess({.productId = id, .isSubscribed = manager.HasProduct(id)});
}

// Does nothing when no ad manager is in the scene.
void StorePurchaseAdapter::SetShowingAd(bool showing) {
    if (AdManager* ads = engine::SceneManager::FindAny<AdManager>()) ads->IsShowingAd = showing;
}

}  // namespace game
