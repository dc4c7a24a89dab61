#pragma once
// StorePurchaseAdapter: drives the engine's purchase store for the purchase service. It starts the
// store once with its catalogue and holds every operation asked meanwhile until the store answers;
// one purchase runs at a time, and the ad service is told a store sheet is up meanwhile.

#include "game/services/IPurchaseAdapter.h"

#include <functional>
#include <vector>

namespace game {

class PurchaseManager;

class StorePurchaseAdapter final : public IPurchaseAdapter {
public:
    static constexpr std::string_view ForbidInputLine = "You must forbid user's input!";
    static constexpr std::string_view StoreFailedToStartLine = "Store failed to initialize: {0}";
    static constexpr std::string_view PurchaseReportLine = "Purchase reported: {0} {1} {2}";

    StorePurchaseAdapter(engine::IPurchaseStore& purchaseStore, PurchaseManager& service);

    [[nodiscard]] std::optional<engine::ProductDefinition> GetProduct(const std::string& id) const override;
    [[nodiscard]] const engine::StoreProduct* GetProductInstance(const std::string& id) const override;
    void LoadProductInfo(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) override;
    void LoadProductsInfo(std::function<void(const std::vector<engine::StoreProduct>&)> onSuccess,
                          ErrorCallback onFailure) override;
    void Purchase(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) override;
    void RestorePurchases(std::function<void()> onSuccess, ErrorCallback onFailure) override;
    void GetSubscriptionInfo(const std::string& id, std::function<void(const SubscriptionInfo&)> onSuccess,
                             ErrorCallback onFailure) override;

    bool isPurchasing() const { return purchasing; }

private:
    enum class StoreState : int32_t { NotStarted = 0, Starting = 1, Ready = 2, Failed = 3 };

    /// Runs `then` once the store has answered its start, starting it on first use.
    void WhenStarted(std::function<void()> then);
    void StartPurchase(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure);
    void Processed(const engine::StoreProduct& product);
    void Failed(const engine::StoreProduct& product);
    static void SetShowingAd(bool showing);

    engine::IPurchaseStore& store;
    PurchaseManager& manager;
    std::vector<engine::ProductDefinition> catalogue;
    StoreState state = StoreState::NotStarted;
    std::vector<std::function<void()>> waiting;
    bool purchasing = false;
    ProductSuccess purchaseSucceeded;
    ProductFailure purchaseFailed;
};

}  // namespace game
