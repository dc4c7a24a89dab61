/*
 * Keeps the record of owned products and stands between the purchase buttons and the store
 * adapter. A purchase goes from a button through Purchase to the adapter; the answer comes back
 * through wrappers that hide the progress overlay and bring the registered buttons up to date
 * before the caller's callback runs. Products to be kept arrive through RegisterPurchasedProduct,
 * which adds them to the record and saves it encrypted in the preferences. Instance loads that
 * record right after construction, so HasProduct answers from memory afterwards.
 */
#include "game/services/PurchaseManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/services/AdManager.h"
#include "game/services/NoAdsButtonExample.h"
#include "game/services/OutsideServices.h"
#include "game/services/ServiceKeys.h"
#include "game/services/ServiceSettings.h"
#include "game/services/StorePurchaseAdapter.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

// Load and Save share this member name; changing it makes a stored record fail the check in Load
// and be deleted.
constexpr std::string_view ProductsMember = "PurchasedProducts";
constexpr std::size_t MaxRecordedProducts = 1024;

std::unique_ptr<PurchaseManager>& Shared() {
    static std::unique_ptr<PurchaseManager> shared;
    return shared;
}

// Rejects an empty callback at the call itself, instead of letting it throw later when the
// adapter's answer tries to invoke it.
void Require(bool given, const char* name) {
    if (!given) throw engine::ArgumentError(name, std::string(name) + " must be given");
}

}  // namespace

PurchaseManager& PurchaseManager::Instance() {
    std::unique_ptr<PurchaseManager>& shared = Shared();
    if (!shared) {
        shared.reset(new PurchaseManager());
        shared->Load();
    }
    return *shared;
}

PurchaseManager* PurchaseManager::Existing() { return Shared().get(); }

// Destroys the manager along with its in-memory record and button list; the next Instance call
// builds a new one and loads the stored record again.
void PurchaseManager::ResetInstance() { Shared().reset(); }

// Uses the same settings as the constructor, so the keys prepared are the ones the manager's
// cipher will ask for.
void PurchaseManager::PrepareRecordKeys() { engine::RecordCipher::Prepare(ServiceSettings::Current().purchaseCipher); }

PurchaseManager::PurchaseManager() : cipher(ServiceSettings::Current().purchaseCipher) {
    // Made in the constructor's body, when the other members are already initialised, because the
    // adapter receives a reference to this manager. The record is still empty at this point.
    storeAdapter = std::make_unique<StorePurchaseAdapter>(OutsideServices::Store(), *this);
}

// --- The record ---

void PurchaseManager::Load() {
    // Starting from an empty record means each early return below leaves no products owned.
    record = {};
    if (!cipher.usable()) {
        engine::Log::Error(NoCipherLine);
        return;
    }
    // The entry's name also comes from the cipher, so Load, Save and ResetData must derive it in
    // the same way to reach the same entry.
    const std::string key = cipher.SealedName(PurchaseManagerPrefKey::PurchaseDataKey);
    if (!engine::Prefs::HasKey(key)) return;
    // A record that does not authenticate, or does not hold a list of names, is never trusted.
    const std::optional<std::string> plain = cipher.Open(engine::Prefs::GetString(key));
    // With exceptions turned off, malformed JSON gives a discarded value. That is not an object,
    // so it takes the same reset path as a record that could not be opened.
    const nlohmann::json root = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
    const auto list = root.is_object() ? root.find(ProductsMember) : root.end();
    // The order matters: list is dereferenced only after it is known to exist. An empty array
    // passes and 1024 names pass, while 1025 names or a single non-string entry reject the whole
    // record.
    const bool valid = plain && root.is_object() && list != root.end() && list->is_array() &&
                       list->size() <= MaxRecordedProducts &&
                       std::all_of(list->begin(), list->end(), [](const nlohmann::json& id) { return id.is_string(); });
    if (!valid) {
        engine::Log::Warning(RecordResetLine);
        // With the rejected entry deleted, the next load finds no key and returns without
        // repeating the warning.
        engine::Prefs::DeleteKey(key);
        return;
    }
    for (const nlohmann::json& id : *list) record.PurchasedProducts.push_back(id.get<std::string>());
}

// Writes the full list each time. Without a usable cipher nothing is stored and the record lasts
// only as long as this manager.
void PurchaseManager::Save() const {
    if (!cipher.usable()) return;
    nlohmann::json root;
    root[ProductsMember] = record.PurchasedProducts;
    const std::string sealed = cipher.Seal(root.dump());
    // A failed seal leaves the previously stored record in place instead of overwriting it with an
    // empty string.
    if (sealed.empty()) return;
    engine::Prefs::SetString(cipher.SealedName(PurchaseManagerPrefKey::PurchaseDataKey), sealed);
}

void PurchaseManager::ResetData() {
    if (cipher.usable()) engine::Prefs::DeleteKey(cipher.SealedName(PurchaseManagerPrefKey::PurchaseDataKey));
    record = {};
}

// --- Buttons ---

void PurchaseManager::AddButton(IPurchaseButton* button) {
    if (button == nullptr) return;
    // Adding a button twice lists it once, so one RemoveButton call is enough; the availability is
    // passed on both times.
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) buttons.push_back(button);
    button->EnableButton(isAvailableButton);
}

bool PurchaseManager::RemoveButton(IPurchaseButton* button) {
    auto found = std::find(buttons.begin(), buttons.end(), button);
    if (found == buttons.end()) return false;
    buttons.erase(found);
    return true;
}

void PurchaseManager::UpdateAllButtons() {
    // Walks a copy because an update may add or remove buttons, and checks the live list before
    // each call. If updating A destroys B, B has removed itself and its stale pointer in the copy
    // is skipped.
    for (IPurchaseButton* button : std::vector<IPurchaseButton*>(buttons))
        if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) button->UpdateButton();
}

void PurchaseManager::EnableAllButtons() {
    // The flag is kept as well as passed on, so a button added later gets the same setting from
    // AddButton.
    isAvailableButton = true;
    for (IPurchaseButton* button : std::vector<IPurchaseButton*>(buttons))
        if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) button->EnableButton(true);
}

// --- Products ---

std::optional<engine::ProductDefinition> PurchaseManager::GetProduct(const std::string& id) const {
    return storeAdapter->GetProduct(id);
}

const engine::StoreProduct* PurchaseManager::GetProductInstance(const std::string& id) const {
    return storeAdapter->GetProductInstance(id);
}

void PurchaseManager::LoadProductInfo(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) {
    Require(static_cast<bool>(onSuccess), "onSuccess");
    Require(static_cast<bool>(onFailure), "onFailure");
    storeAdapter->LoadProductInfo(id, std::move(onSuccess), std::move(onFailure));
}

void PurchaseManager::LoadProductsInfo(std::function<void(const std::vector<engine::StoreProduct>&)> onSuccess,
                                       ErrorCallback onFailure) {
    storeAdapter->LoadProductsInfo(std::move(onSuccess), std::move(onFailure));
}

void PurchaseManager::GetSubscriptionInfo(const std::string& id, std::function<void(const SubscriptionInfo&)> onSuccess,
                                          ErrorCallback onFailure) {
    storeAdapter->GetSubscriptionInfo(id, std::move(onSuccess), std::move(onFailure));
}

// Compares whole identifiers, case included, against the in-memory record; consumables are never
// in it.
bool PurchaseManager::HasProduct(std::string_view id) const {
    return std::find(record.PurchasedProducts.begin(), record.PurchasedProducts.end(), id) !=
           record.PurchasedProducts.end();
}

bool PurchaseManager::HasAnyOfProduct(const std::vector<std::string>& ids) const {
    // An empty list of identifiers gives false.
    return std::any_of(ids.begin(), ids.end(), [this](const std::string& id) { return HasProduct(id); });
}

// --- Purchases ---

void PurchaseManager::ShowProgress(bool visible) {
    if (engine::Node* overlay = purchaseProgress.Get()) overlay->SetActive(visible);
}

void PurchaseManager::Purchase(const std::string& id, ProductSuccess onSuccess, ProductFailure onFailure) {
    Require(static_cast<bool>(onSuccess), "onSuccess");
    Require(static_cast<bool>(onFailure), "onFailure");
    // Shown before the adapter is called, so that an answer arriving during the call can still
    // hide it.
    ShowProgress(true);
    storeAdapter->Purchase(
        id,
        [this, onSuccess = std::move(onSuccess)](const engine::StoreProduct& product) {
            ShowProgress(false);
            EnableAllButtons();
            // The refresh comes before the caller's callback because it resets button states. A
            // bought consumable's button goes to Initializing here, and its own callback then sets
            // Unpurchased.
            UpdateAllButtons();
            onSuccess(product);
        },
        [this, onFailure = std::move(onFailure)](const engine::StoreProduct* product, PurchaseError error) {
            ShowProgress(false);
            // On failure the buttons are enabled but not refreshed; the caller's callback sets the
            // state of the button that was tapped.
            EnableAllButtons();
            onFailure(product, error);
        });
}

// The first two checks answer through onFailure before this method returns. Support is tested
// before the network, so an offline store that cannot restore reports NotSupported. Otherwise the
// adapter runs the restore and the buttons are refreshed before onSuccess.
void PurchaseManager::RestorePurchases(std::function<void()> onSuccess, ErrorCallback onFailure) {
    Require(static_cast<bool>(onSuccess), "onSuccess");
    Require(static_cast<bool>(onFailure), "onFailure");
    engine::IPurchaseStore& store = OutsideServices::Store();
    if (!store.supportsRestore()) {
        EnableAllButtons();
        onFailure(PurchaseError::NotSupported);
        return;
    }
    if (!store.networkReachable()) {
        EnableAllButtons();
        onFailure(PurchaseError::NetworkUnavailable);
        return;
    }
    storeAdapter->RestorePurchases(
        [this, onSuccess = std::move(onSuccess)] {
            EnableAllButtons();
            UpdateAllButtons();
            onSuccess();
        },
        [this, onFailure = std::move(onFailure)](PurchaseError error) {
            EnableAllButtons();
            onFailure(error);
        });
}

void PurchaseManager::RegisterPurchasedProduct(const engine::StoreProduct& product) {
    // A consumable is not recorded, so HasProduct stays false for it and it remains on sale.
    if (product.type == engine::ProductType::Consumable) return;
    // A product already recorded, as when a restore reports it again, stops here: the list gets no
    // duplicate and nothing is saved again.
    if (HasProduct(product.id)) return;
    record.PurchasedProducts.push_back(product.id);
    // Saved before the advertisements are touched, so the ownership is already written when they
    // are removed.
    Save();
    if (product.id == NoAdsProductId)
        if (AdManager* ads = AdManager::Instance()) ads->DestroyAllAds();
    NoAdsButtonExample::DeactivateAll();
}

}  // namespace game
