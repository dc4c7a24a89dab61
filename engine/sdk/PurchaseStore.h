#pragma once
// The in-app purchase store the game sells through: a product catalogue, initialisation, purchases
// confirmed by the player on the store's own sheet, and the restore of owned products. Answers come
// through callbacks on the main thread. SimulatedPurchaseStore is the local store.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

/// One entry of the product catalogue: what the game configures.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

/// A product as the store offers it.
struct StoreProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    std::string title;
    std::string description;
    std::string priceText;  // "$2.99"
    double price = 0;       // 2.99
    std::string currencyCode;
    std::string receipt;  // of the latest purchase, empty before one
};

enum class StoreInitFailure : int32_t { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
enum class StoreFailureReason : int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

/// Shows the store's confirm sheet for one product and answers whether the player bought it.
using StoreConfirm = std::function<void(const StoreProduct& product, std::function<void(bool buy)> answer)>;

class IPurchaseStore {
public:
    virtual ~IPurchaseStore() = default;
    /// Starts the store with the catalogue; exactly one of the callbacks runs, on a later frame.
    virtual void Initialize(std::vector<ProductDefinition> catalogue, std::function<void()> onReady,
                            std::function<void(StoreInitFailure)> onFailed) = 0;
    /// The catalogue the store was configured with (identifiers and kinds).
    virtual std::vector<ProductDefinition> Catalogue() const = 0;
    /// The store's products once initialised; empty before.
    virtual const std::vector<StoreProduct>& Products() const = 0;
    virtual bool networkReachable() const = 0;
    virtual bool supportsRestore() const = 0;
    /// Starts a purchase; onProcessed or onFailed runs once, on a later frame.
    virtual void InitiatePurchase(const std::string& id, std::function<void(const StoreProduct&)> onProcessed,
                                  std::function<void(const StoreProduct&, StoreFailureReason)> onFailed) = 0;
    /// The game has granted the purchase; the store forgets it as pending.
    virtual void ConfirmPendingPurchase(const std::string& id) = 0;
    /// Delivers every owned non-consumable and subscription again to `onProcessed`, then answers.
    virtual void RestoreTransactions(std::function<void(const StoreProduct&)> onProcessed,
                                     std::function<void(bool ok)> onDone) = 0;
};

enum class StoreMode : int32_t {
    Ok = 0,       // purchases go through the confirm sheet
    Offline = 1,  // no network: the catalogue is known, nothing can be bought
    Error = 2,    // the store refuses every purchase after the sheet
};

struct SimulatedStoreOptions {
    std::filesystem::path productsFile;  // content/products.json
    std::filesystem::path ownedFile;     // where the store remembers what the player owns; empty: memory
    StoreMode mode = StoreMode::Ok;
    std::string language = "en";  // of the localized titles and descriptions
};

/// The local store: products, titles and prices come from a JSON file; a purchase shows the
/// confirm sheet given by SetConfirm (without one every purchase is cancelled); owned products are
/// remembered in `ownedFile`, as the store's account would, so that they can be restored.
class SimulatedPurchaseStore final : public IPurchaseStore {
public:
    explicit SimulatedPurchaseStore(SimulatedStoreOptions options);

    void SetConfirm(StoreConfirm confirm) { confirmSheet = std::move(confirm); }
    bool hasConfirm() const { return static_cast<bool>(confirmSheet); }
    StoreMode mode() const { return settings.mode; }

    void Initialize(std::vector<ProductDefinition> catalogue, std::function<void()> onReady,
                    std::function<void(StoreInitFailure)> onFailed) override;
    std::vector<ProductDefinition> Catalogue() const override;
    const std::vector<StoreProduct>& Products() const override { return products; }
    bool networkReachable() const override { return settings.mode != StoreMode::Offline; }
    bool supportsRestore() const override { return true; }
    void InitiatePurchase(const std::string& id, std::function<void(const StoreProduct&)> onProcessed,
                          std::function<void(const StoreProduct&, StoreFailureReason)> onFailed) override;
    void ConfirmPendingPurchase(const std::string& id) override;
    void RestoreTransactions(std::function<void(const StoreProduct&)> onProcessed,
                             std::function<void(bool ok)> onDone) override;

    /// Why the products file could not be read; empty when it was.
    const std::string& catalogueProblem() const { return problem; }

private:
    void ReadProducts();
    void ReadOwned();
    void WriteOwned() const;
    StoreProduct* Find(const std::string& id);

    SimulatedStoreOptions settings;
    StoreConfirm confirmSheet;
    std::vector<ProductDefinition> definitions;  // from the file
    std::vector<StoreProduct> offered;           // from the file, before initialisation
    std::vector<StoreProduct> products;          // after initialisation
    std::vector<std::string> owned;
    std::vector<std::string> pending;
    std::string problem;
    int receiptCounter = 0;
};

}  // namespace engine
