/*
 * Checks the simulated purchase store, which reads its products from a JSON file and keeps what
 * the player owns in a second one. The fixture writes the catalogue into the data folder before a
 * test makes its store; Start and Buy then make the request, step the world once so that the
 * answer can arrive, and return it as a value. A purchase passes the mode, the product lookup and
 * the confirm sheet before it counts. Stores made from the same Options share the owned file,
 * which is how one test plays a later run.
 */
#include "engine/sdk/PurchaseStore.h"

#include "tests/support/TestWorld.h"

#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// One product of each kind. The first has a French title but only an English description, which
// exercises the fallback, and the last gives its title as plain text instead of one text per
// language.
constexpr const char* Products = R"({"products": [
  {"id": "shop.noads", "kind": "non_consumable", "price": 2.99, "currency": "USD",
   "title": {"en": "Remove Ads", "fr": "Sans pubs"}, "description": {"en": "No breaks"}},
  {"id": "shop.coins", "kind": "consumable", "price": 1.5, "currency": "EUR", "title": {"en": "Coins"}},
  {"id": "shop.pass", "kind": "subscription", "price": 300, "currency": "JPY", "title": "Pass"}
]})";

// The temporary stream is closed at the end of the statement, so the whole text is in the file
// when this returns.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

class SimulatedPurchaseStoreTest : public testing::Test {
protected:
    // The world member is already built when this body runs, so its data folder exists.
    SimulatedPurchaseStoreTest() { Write(world.dataDir() / "products.json", Products); }

    engine::SimulatedStoreOptions Options(engine::StoreMode mode = engine::StoreMode::Ok, std::string language = "en") {
        return {.productsFile = world.dataDir() / "products.json",
                .ownedFile = world.dataDir() / "owned.json",
                .mode = mode,
                .language = std::move(language)};
    }

    /// Starts the store with its own catalogue; true when it is ready.
    bool Start(engine::SimulatedPurchaseStore& store) {
        // Stays unset when neither callback comes, and that counts as not ready too. The callbacks
        // refer to this local, so the answer has to arrive within the one step below.
        std::optional<bool> ready;
        store.Initialize(
            store.Catalogue(), [&ready] { ready = true; }, [&ready](engine::StoreInitFailure) { ready = false; });
        world.Step();
        return ready.value_or(false);
    }

    // A purchase that went through sets processed and a refused one sets failure; if neither is
    // set, no answer came.
    struct Outcome {
        std::string processed;
        std::optional<engine::StoreFailureReason> failure;
    };
    // Follows the pattern of Start: the answer must come during the step, while the local outcome
    // still exists. The store must have been started.
    Outcome Buy(engine::SimulatedPurchaseStore& store, const std::string& id) {
        Outcome outcome;
        store.InitiatePurchase(
            id, [&outcome](const engine::StoreProduct& p) { outcome.processed = p.id; },
            [&outcome](const engine::StoreProduct&, engine::StoreFailureReason r) { outcome.failure = r; });
        world.Step();
        return outcome;
    }

    testing_support::TestWorld world;
};

TEST_F(SimulatedPurchaseStoreTest, OffersTheFilesProductsInThePlayersLanguage) {
    engine::SimulatedPurchaseStore store(Options(engine::StoreMode::Ok, "fr"));
    EXPECT_TRUE(store.Products().empty()) << "nothing before the store has started";
    ASSERT_TRUE(Start(store));
    ASSERT_EQ(store.Products().size(), 3u);
    // The products keep the order of the file, which the indexes here rely on.
    const engine::StoreProduct& noAds = store.Products()[0];
    EXPECT_EQ(noAds.type, engine::ProductType::NonConsumable);
    EXPECT_EQ(noAds.title, "Sans pubs");
    EXPECT_EQ(noAds.description, "No breaks") << "English stands in for a missing translation";
    EXPECT_EQ(noAds.priceText, "$2.99");
    // Prices are written with the decimals their currency uses: 1.5 euros becomes 1.50, while 300
    // yen has no decimals.
    EXPECT_EQ(store.Products()[1].priceText, "\u20AC1.50");
    EXPECT_EQ(store.Products()[2].priceText, "\u00A5300");
    EXPECT_EQ(store.Products()[2].type, engine::ProductType::Subscription);
}

TEST_F(SimulatedPurchaseStoreTest, ABadProductsFileLeavesTheStoreUnstarted) {
    // Text that is no JSON, products as an object instead of a list, a kind called "gift", and a
    // price below zero.
    for (const std::string& text :
         {std::string("not json"), std::string(R"({"products": {}})"),
          std::string(R"({"products": [{"id": "a", "kind": "gift", "price": 1, "currency": "USD"}]})"),
          std::string(R"({"products": [{"id": "a", "kind": "consumable", "price": -1, "currency": "USD"}]})")}) {
        Write(world.dataDir() / "products.json", text);
        engine::SimulatedPurchaseStore store(Options());
        // The problem can be asked for before Initialize is called.
        EXPECT_FALSE(store.catalogueProblem().empty()) << text;
        EXPECT_FALSE(Start(store)) << text;
    }
}

TEST_F(SimulatedPurchaseStoreTest, TheSheetDecidesAndOwnedProductsAreRemembered) {
    {
        engine::SimulatedPurchaseStore store(Options());
        ASSERT_TRUE(Start(store));
        EXPECT_EQ(Buy(store, "shop.noads").failure, engine::StoreFailureReason::UserCancelled)
            << "without a sheet nobody can say yes";
        // The sheet reads this variable by reference, so the same sheet says no at first and yes
        // once the test changes it.
        bool answer = false;
        int sheets = 0;
        store.SetConfirm([&](const engine::StoreProduct& product, std::function<void(bool)> reply) {
            ++sheets;
            EXPECT_EQ(product.id, "shop.noads");
            reply(answer);
            // After a refusal this must not turn into a purchase, and after a consent it must not
            // buy a second time.
            reply(true);  // a second answer is ignored
        });
        EXPECT_EQ(Buy(store, "shop.noads").failure, engine::StoreFailureReason::UserCancelled);
        answer = true;
        const Outcome bought = Buy(store, "shop.noads");
        EXPECT_EQ(bought.processed, "shop.noads");
        EXPECT_FALSE(bought.failure);
        // The purchase made before SetConfirm is not among them, as no sheet existed then.
        EXPECT_EQ(sheets, 2);
        // No sheet may open for an unknown product: the check inside the sheet expects shop.noads
        // and would fail.
        EXPECT_EQ(Buy(store, "shop.unknown").failure, engine::StoreFailureReason::ProductUnavailable);
    }
    // A later run's store knows what the player owns, and restores it.
    engine::SimulatedPurchaseStore again(Options());
    // The first store ended with its block, so the owned file is all that links the two.
    ASSERT_TRUE(Start(again));
    std::vector<std::string> restored;
    std::optional<bool> done;
    again.RestoreTransactions([&restored](const engine::StoreProduct& p) { restored.push_back(p.id); },
                              [&done](bool ok) { done = ok; });
    world.Step();
    EXPECT_EQ(restored, std::vector<std::string>{"shop.noads"});
    EXPECT_EQ(done, true);
}

TEST_F(SimulatedPurchaseStoreTest, OfflineAndErrorModesRefusePurchases) {
    const struct {
        engine::StoreMode mode;
        engine::StoreFailureReason reason;
    } cases[] = {{engine::StoreMode::Offline, engine::StoreFailureReason::PurchasingUnavailable},
                 {engine::StoreMode::Error, engine::StoreFailureReason::PaymentDeclined}};
    for (const auto& c : cases) {
        engine::SimulatedPurchaseStore store(Options(c.mode));
        store.SetConfirm([](const engine::StoreProduct&, std::function<void(bool)> reply) { reply(true); });
        ASSERT_TRUE(Start(store)) << "the catalogue is known in every mode";
        // The sheet says yes at once, so the refusal can come from the mode alone.
        EXPECT_EQ(Buy(store, "shop.coins").failure, c.reason);
        std::optional<bool> restored;
        store.RestoreTransactions([](const engine::StoreProduct&) {}, [&restored](bool ok) { restored = ok; });
        world.Step();
        EXPECT_EQ(restored, false);
    }
    // Neither mode may leave an owned file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "owned.json")) << "nothing was bought";
}

}  // namespace
