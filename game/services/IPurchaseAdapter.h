#pragma once
// What the purchase service needs of a store (IPurchaseAdapter) and of a purchase button
// (IPurchaseButton), and the failures a purchase can end with. StorePurchaseAdapter is the adapter
// over the engine's purchase store.

#include "engine/sdk/PurchaseStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class PurchaseError : int32_t {
    Processing = 0,
    FailedToInitalize = 1,
    InvalidItem = 2,
    NetworkUnavailable = 3,
    NotSupported = 4,
    DeviceSettingsUnavailable = 5,
    StoreError = 6,
    UserCancelled = 7,
    Unknown = 8,
};

std::string_view ToString(PurchaseError error);

/// A product callback; the failure one gets nullptr when no product is known.
using ProductSuccess = std::function<void(const engine::StoreProduct& product)>;
using ProductFailure = std::function<void(const engine::StoreProduct* product, PurchaseError error)>;
using ErrorCallback = std::function<void(PurchaseError error)>;

struct SubscriptionInfo {
    std::string productId;
    bool isSubscribed = false;
};

class IPurchaseAdapter {
public:
    virtual ~IPurchaseAdapter() = default;
    /// The catalogue entry (identifier and kind), or nothing.
    [[nodiscard]] virtual std::optional<engine::ProductDefinition> GetProduct(const std::string& id) const = 0;
    /// The store's product once the store has started, or nullptr.
    [[nodiscard]] virtual const engine::StoreProduct* GetProductInstance(const std::string& id) const = 0;
    virtual void LoadProductInfo(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) = 0;
    virtual void LoadProductsInfo(std::function<void(const std::vector<engine::StoreProduct>&)> onSuccess,
                                  ErrorCallback onFailure) = 0;
    virtual void Purchase(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) = 0;
    virtual void RestorePurchases(std::function<void()> onSuccess, ErrorCallback onFailure) = 0;
    virtual void GetSubscriptionInfo(const std::string& id, std::function<void(const SubscriptionInfo&)> onSuccess,
                                     ErrorCallback onFailure) = 0;
};

class IPurchaseButton {
public:
    virtual ~IPurchaseButton() = default;
    virtual void UpdateButton() = 0;
    virtual void EnableButton(bool enable) = 0;
};

}  // namespace game
