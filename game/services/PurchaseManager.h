#pragma once
// PurchaseManager: the purchase service. It keeps the list of bought non-consumable and
// subscription products (sealed in the preference store), runs purchases and restores through its
// store adapter, shows the progress overlay meanwhile, and keeps the purchase buttons in step. One
// shared instance, made on first use for the current engine.

#include "engine/core/Handle.h"
#include "engine/sdk/RecordCipher.h"
#include "game/services/IPurchaseAdapter.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace game {

/// The purchase record: identifiers of the bought products that are kept.
struct PurchaseData {
    std::vector<std::string> PurchasedProducts;
};

class PurchaseManager {
public:
    using Error = PurchaseError;
    static constexpr std::string_view NoAdsProductId = "velmora.noads";
    static constexpr std::string_view RecordResetLine =
        "Purchase record failed its check and was reset; restore purchases to get them back";
    static constexpr std::string_view NoCipherLine =
        "Purchase record: no pass phrase and salt in the settings; purchases are kept for this run only";

    /// The shared instance; made on first use, with the current engine's store behind its adapter.
    static PurchaseManager& Instance();
    /// The shared instance when one has been made, else nullptr (nothing is made).
    static PurchaseManager* Existing();
    /// Forgets the shared instance (a new engine, a test).
    static void ResetInstance();
    /// Starts working out the purchase record's keys in the background (slow on purpose), so that
    /// the shop does not wait for them when it first shows; the launch calls it first thing.
    static void PrepareRecordKeys();

    void AddButton(IPurchaseButton* button);
    bool RemoveButton(IPurchaseButton* button);

    [[nodiscard]] std::optional<engine::ProductDefinition> GetProduct(const std::string& id) const;
    [[nodiscard]] const engine::StoreProduct* GetProductInstance(const std::string& id) const;
    void LoadProductInfo(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure);
    void LoadProductsInfo(std::function<void(const std::vector<engine::StoreProduct>&)> onSuccess,
                          ErrorCallback onFailure);
    void GetSubscriptionInfo(const std::string& id, std::function<void(const SubscriptionInfo&)> onSuccess,
                             ErrorCallback onFailure);

    [[nodiscard]] bool HasProduct(std::string_view id) const;
    [[nodiscard]] bool HasAnyOfProduct(const std::vector<std::string>& ids) const;

    void Purchase(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure);
    void RestorePurchases(std::function<void()> onSuccess, ErrorCallback onFailure);
    /// Called by the adapter for every processed purchase; records kept products and removes the
    /// advertisements when the no-ads product is bought.
    void RegisterPurchasedProduct(const engine::StoreProduct& product);

    void UpdateAllButtons();
    void EnableAllButtons();
    void DisableAllButtons() {}
    /// Deletes the stored record and starts an empty one.
    void ResetData();

    const PurchaseData& data() const { return record; }
    IPurchaseAdapter& adapter() { return *storeAdapter; }
    /// The progress overlay shown while a purchase runs (the menu sets it); may be empty.
    engine::Handle<engine::Node> purchaseProgress;

private:
    PurchaseManager();
    void Load();
    void Save() const;
    void ShowProgress(bool visible);

    std::unique_ptr<IPurchaseAdapter> storeAdapter;
    std::vector<IPurchaseButton*> buttons;  // each removes itself when it is destroyed
    bool isAvailableButton = true;
    PurchaseData record;
    engine::RecordCipher cipher;
};

}  // namespace game
