/*
 * Sells products from a JSON file without a payment service. The constructor reads the product
 * list and the owned ids; Initialize then narrows the offered products to those in the caller's
 * catalogue. Purchases and restores look only in that narrowed list, so Initialize has to run
 * before them. A purchase asks through the confirm sheet, fills in a receipt, remembers lasting
 * products in the owned file and stays pending until ConfirmPendingPurchase.
 */
#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"
#include "engine/sdk/PurchaseStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <utility>

namespace engine {

namespace {

// A longer list is rejected whole by ReadProducts, not cut to this length.
constexpr std::size_t MaxProducts = 256;
constexpr std::string_view OwnedFileProblemLine = "store: cannot remember owned products in {0}: {1}";

std::optional<ProductType> ParseKind(const std::string& kind) {
    if (kind == "consumable") return ProductType::Consumable;
    if (kind == "non_consumable") return ProductType::NonConsumable;
    if (kind == "subscription") return ProductType::Subscription;
    return std::nullopt;
}

/// The localized text in `language`, else English, else the first one given.
std::string Localized(const nlohmann::json& texts, const std::string& language) {
    // A plain string serves all languages. A missing text arrives here as null and gives an empty
    // string.
    if (texts.is_string()) return texts.get<std::string>();
    if (!texts.is_object() || texts.empty()) return {};
    for (const std::string& key : {language, std::string("en")})
        if (auto found = texts.find(key); found != texts.end() && found->is_string()) return found->get<std::string>();
    // nlohmann::json keeps object keys sorted, so the fallback is the lowest key: with only "fr"
    // and "de" present, "de" is taken whatever their order in the file.
    return texts.begin()->is_string() ? texts.begin()->get<std::string>() : std::string();
}

// The four known currencies put the symbol first, and yen shows no decimals. Another code follows
// the amount, as in "4.99 CHF".
std::string PriceText(double price, const std::string& currency) {
    if (currency == "USD") return fmt::format("${:.2f}", price);
    if (currency == "EUR") return fmt::format("\u20AC{:.2f}", price);
    if (currency == "GBP") return fmt::format("\u00A3{:.2f}", price);
    if (currency == "JPY") return fmt::format("\u00A5{:.0f}", price);
    return fmt::format("{:.2f} {}", price, currency);
}

}  // namespace

SimulatedPurchaseStore::SimulatedPurchaseStore(SimulatedStoreOptions options) : settings(std::move(options)) {
    ReadProducts();
    ReadOwned();
}

void SimulatedPurchaseStore::ReadProducts() {
    std::ifstream in(settings.productsFile);
    if (!in) {
        // Nothing is thrown from the constructor. The text waits in problem, and Initialize logs
        // it and reports the failure.
        problem = fmt::format("cannot open the products file {}", settings.productsFile.string());
        return;
    }
    // With exceptions off, broken JSON yields a discarded value. That is not an object, so it ends
    // in the shape error below.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* list = root.is_object() && root.contains("products") ? &root["products"] : nullptr;
    if (list == nullptr || !list->is_array() || list->size() > MaxProducts) {
        problem = fmt::format("{}: expected {{\"products\": [...]}} with at most {} products",
                              settings.productsFile.string(), MaxProducts);
        return;
    }
    for (const nlohmann::json& entry : *list) {
        const auto id = entry.value("id", std::string());
        const std::optional<ProductType> kind = ParseKind(entry.value("kind", std::string()));
        // -1 stands for a missing or non-numeric price and is rejected below; 0 remains a valid
        // price.
        const double price = entry.contains("price") && entry["price"].is_number() ? entry["price"].get<double>() : -1;
        const auto currency = entry.value("currency", std::string());
        // Written as !(price >= 0) so that NaN is caught too, which price < 0 would let through.
        if (id.empty() || !kind || !(price >= 0) || !std::isfinite(price) || currency.size() != 3) {
            // The number in the message counts from 1: after two accepted entries, the failing one
            // is product 3.
            problem = fmt::format(
                "{}: product {} needs an id, a kind (consumable, non_consumable, subscription), a "
                "price of 0 or more and a three-letter currency",
                settings.productsFile.string(), definitions.size() + 1);
            // One bad entry empties both lists, so the store offers the whole file or nothing.
            definitions.clear();
            offered.clear();
            return;
        }
        definitions.push_back({id, *kind});
        offered.push_back({
            .id = id,
            .type = *kind,
            .availableToPurchase = true,
            .title = Localized(entry.value("title", nlohmann::json()), settings.language),
            .description = Localized(entry.value("description", nlohmann::json()), settings.language),
            .priceText = PriceText(price, currency),
            .price = price,
            .currencyCode = currency,
            .receipt = {},
        });
    }
}

void SimulatedPurchaseStore::ReadOwned() {
    // Without an owned file, ownership lasts only as long as this object.
    if (settings.ownedFile.empty()) return;
    std::ifstream in(settings.ownedFile);
    if (!in) return;  // nothing owned yet
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    // A file that fails to parse or is not an array counts as nothing owned. Ids without a
    // matching product are kept here and skipped when restoring.
    if (!root.is_array()) return;
    for (const nlohmann::json& id : root)
        if (id.is_string()) owned.push_back(id.get<std::string>());
}

void SimulatedPurchaseStore::WriteOwned() const {
    if (settings.ownedFile.empty()) return;
    std::ofstream out(settings.ownedFile, std::ios::trunc);
    out << nlohmann::json(owned).dump() << '\n';
    // A file that could not be opened leaves the stream failed and is reported here as well. The
    // purchase goes on, and the product stays owned in memory.
    if (!out) Log::Warning(fmt::format(OwnedFileProblemLine, settings.ownedFile.string(), "write failed"));
}

// The pointer leads into products, which Initialize refills, so it must not be kept across a wait.
StoreProduct* SimulatedPurchaseStore::Find(const std::string& id) {
    auto found = std::find_if(products.begin(), products.end(), [&id](const StoreProduct& p) { return p.id == id; });
    return found == products.end() ? nullptr : &*found;
}

std::vector<ProductDefinition> SimulatedPurchaseStore::Catalogue() const { return definitions; }

void SimulatedPurchaseStore::Initialize(std::vector<ProductDefinition> catalogue, std::function<void()> onReady,
                                        std::function<void(StoreInitFailure)> onFailed) {
    // Starting from empty lets Initialize run again with another catalogue. The products keep the
    // order of the file, not that of the catalogue.
    products.clear();
    if (problem.empty())
        for (const StoreProduct& product : offered)
            if (std::any_of(catalogue.begin(), catalogue.end(),
                            [&product](const ProductDefinition& d) { return d.id == product.id; }))
                products.push_back(product);
    // One match is enough. A catalogue that matches nothing fails in the same way as an unreadable
    // products file, only without the log line.
    const bool ready = !products.empty();
    if (!problem.empty()) Log::Error(fmt::format("store: {}", problem));
    MainThread::Post([ready, onReady = std::move(onReady), onFailed = std::move(onFailed)] {
        if (ready) {
            if (onReady) onReady();
        } else if (onFailed) {
            onFailed(StoreInitFailure::NoProductsAvailable);
        }
    });
}

void SimulatedPurchaseStore::InitiatePurchase(const std::string& id,
                                              std::function<void(const StoreProduct&)> onProcessed,
                                              std::function<void(const StoreProduct&, StoreFailureReason)> onFailed) {
    MainThread::Post([this, id, onProcessed = std::move(onProcessed), onFailed = std::move(onFailed)] {
        StoreProduct* product = Find(id);
        // Tested ahead of the mode, so an unknown id is ProductUnavailable even when the store is
        // offline.
        if (product == nullptr) {
            StoreProduct unknown;
            unknown.id = id;
            if (onFailed) onFailed(unknown, StoreFailureReason::ProductUnavailable);
            return;
        }
        if (settings.mode == StoreMode::Offline) {
            if (onFailed) onFailed(*product, StoreFailureReason::PurchasingUnavailable);
            return;
        }
        // With no sheet to ask the player, the purchase counts as cancelled rather than going
        // through unasked.
        if (!confirmSheet) {
            if (onFailed) onFailed(*product, StoreFailureReason::UserCancelled);
            return;
        }
        // The sheet answers once; a second answer is ignored.
        auto answered = std::make_shared<bool>(false);
        // The flag sits behind a shared_ptr because std::function may be copied, and the copies
        // have to see the same answer.
        confirmSheet(*product, [this, id, answered, onProcessed, onFailed](bool buy) {
            if (std::exchange(*answered, true)) return;
            // Looked up again: the sheet may answer much later, after another Initialize has
            // replaced products and left the earlier pointer dangling.
            StoreProduct* bought = Find(id);
            if (bought == nullptr) return;
            if (!buy) {
                if (onFailed) onFailed(*bought, StoreFailureReason::UserCancelled);
                return;
            }
            // Error mode still shows the sheet; the payment is declined only after the player
            // agreed to buy.
            if (settings.mode == StoreMode::Error) {
                if (onFailed) onFailed(*bought, StoreFailureReason::PaymentDeclined);
                return;
            }
            // The counter is raised before use, so two purchases from this object carry different
            // transaction ids. Doubled braces are literal ones to fmt.
            bought->receipt =
                fmt::format(R"({{"Store":"local","TransactionID":"local-{}","Payload":"{}"}})", ++receiptCounter, id);
            // Consumables can be bought again and are not remembered. A lasting product bought
            // twice is listed once.
            if (bought->type != ProductType::Consumable && std::find(owned.begin(), owned.end(), id) == owned.end()) {
                owned.push_back(id);
                WriteOwned();
            }
            // Added before the callback, so onProcessed may confirm the purchase at once.
            pending.push_back(id);
            if (onProcessed) onProcessed(*bought);
        });
    });
}

void SimulatedPurchaseStore::ConfirmPendingPurchase(const std::string& id) {
    // Removes a single entry: two open purchases of one consumable need two confirmations.
    auto found = std::find(pending.begin(), pending.end(), id);
    if (found != pending.end()) pending.erase(found);
}

void SimulatedPurchaseStore::RestoreTransactions(std::function<void(const StoreProduct&)> onProcessed,
                                                 std::function<void(bool ok)> onDone) {
    MainThread::Post([this, onProcessed = std::move(onProcessed), onDone = std::move(onDone)] {
        if (settings.mode != StoreMode::Ok) {
            if (onDone) onDone(false);
            return;
        }
        // Walks a copy, so a callback that leads to a change of owned cannot invalidate the loop.
        for (const std::string& id : std::vector<std::string>(owned))
            if (StoreProduct* product = Find(id); product != nullptr && onProcessed) onProcessed(*product);
        if (onDone) onDone(true);
    });
}

}  // namespace engine
