/*
 * Checks the purchase manager against the simulated store and a scripted one: buying, cancelling,
 * failing, restoring and reading back the sealed record. Buy starts a request and steps the world
 * until the sheet can be up, Press answers the sheet, and the callbacks fill an Answer for the
 * test to inspect. The manager, the engine's current store and the preferences are shared state,
 * so a test that swaps the store or edits the record also calls ResetInstance to make the manager
 * start afresh.
 */
#include "game/services/PurchaseManager.h"

#include "engine/core/Exceptions.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/levels/SharedState.h"
#include "game/services/AdManager.h"
#include "game/services/Events.h"
#include "game/services/OutsideServices.h"
#include "game/services/ServiceSettings.h"
#include "game/services/StoreSheet.h"
#include "tests/game/services/ServiceTesting.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using game::PurchaseError;
using game::PurchaseManager;
using testing_support::FindDeep;
using testing_support::Tap;

constexpr std::string_view NoAds = "velmora.noads";

engine::StoreProduct Product(std::string id, engine::ProductType type, bool available) {
    engine::StoreProduct product;
    product.id = std::move(id);
    product.type = type;
    product.availableToPurchase = available;
    return product;
}

/// What one purchase or restore answered.
struct Answer {
    // Both optionals stay empty until their callback runs, so comparing one with a value also
    // proves that the callback came.
    std::optional<std::string> succeeded;
    std::optional<PurchaseError> failed;
    std::string failedProduct;
    // Counts both callbacks together: 1 means that exactly one of them ran, and ran once.
    int calls = 0;
};

// The record is kept under a sealed name, so the tests derive that name with the game's own cipher
// settings. Sealing a name has to give the same result each time, or a stored record could not be
// found again.
std::string SealedKey() {
    return engine::RecordCipher(game::ServiceSettings::Current().purchaseCipher).SealedName("PurchaseDataKey");
}

class PurchaseManagerTest : public testing::Test {
protected:
    PurchaseManagerTest() { Start(); }

    /// Opens a level with the local store in `mode` (over the game's products file).
    void Start(engine::StoreMode mode = engine::StoreMode::Ok) {
        // Replaced before the level opens, so the level starts with this store in place.
        engine::Engine::Current().sdk().store =
            std::make_unique<engine::SimulatedPurchaseStore>(game::OutsideServices::LocalStoreOptions(mode));
        testing_support::OpenEmptyLevel(world);
        // Registered under this, which is the handle the destructor uses to take the listener out
        // again.
        game::Events::RemoveAds.Add(this, [this] { ++removeAdsRaised; });
    }
    // The event does not belong to the fixture and the listener captures this, so leaving it
    // registered would let a later raise call into a destroyed object.
    ~PurchaseManagerTest() override { game::Events::RemoveAds.Remove(this); }

    // The callbacks hold the answer by reference, so it must outlive the purchase, including the
    // time the sheet waits for a press.
    void Buy(const std::string& id, Answer& answer) {
        PurchaseManager::Instance().Purchase(
            id,
            [&answer](const engine::StoreProduct& product) {
                answer.succeeded = product.id;
                ++answer.calls;
            },
            [&answer](const engine::StoreProduct* product, PurchaseError error) {
                answer.failed = error;
                // The product pointer may be null on failure; an empty name stands for that case.
                answer.failedProduct = product ? product->id : "";
                ++answer.calls;
            });
        world.Step(2);  // the store starts, then shows its sheet
    }

    /// Presses "Buy" or "Cancel" on the sheet on screen.
    void Press(std::string_view button) {
        game::StoreSheet* sheet = game::StoreSheet::Current();
        ASSERT_NE(sheet, nullptr) << "the store's sheet is up";
        engine::Node* target = FindDeep(sheet->node(), button);
        ASSERT_NE(target, nullptr) << button;
        Tap(world, *target);
    }

    /// A fresh start of the game over the same data folder: a new engine reads what was stored.
    void Restart(const std::function<void()>& inNewRun) {
        // Drops the singletons of the first run. Otherwise Instance() could answer from memory,
        // and the check would say nothing about what was stored.
        game::ResetSharedState();
        {
            engine::EngineOptions options;
            // The shared folder is the only link between the two runs.
            options.dataDir = world.dataDir();
            engine::Engine next(std::move(options));
            engine::Screen::SetSize(1080, 1920);
            engine::SceneManager::Register("Level", [](engine::Scene&) {});
            engine::SceneManager::LoadScene("Level");
            next.RunFrame(1.0 / 60);
            // Runs while the new engine is still alive, after one frame of its empty level.
            inNewRun();
            // Clears what the new run created before its engine goes out of scope, so the shared
            // objects do not outlive it.
            game::ResetSharedState();
        }
    }

    testing_support::GameWorld world;
    int removeAdsRaised = 0;
};

TEST_F(PurchaseManagerTest, BuyingNoAdsOnTheSheetRemovesAdsForGoodAndKeepsTheRecordSealed) {
    Answer answer;
    Buy(std::string(NoAds), answer);
    game::StoreSheet* sheet = game::StoreSheet::Current();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(FindDeep(sheet->node(), "Title")->GetComponent<engine::Text>()->text, "Remove Ads");
    EXPECT_EQ(FindDeep(sheet->node(), "Price")->GetComponent<engine::Text>()->text, "$2.99");
    EXPECT_EQ(answer.calls, 0) << "nothing happens before the player answers";

    Press(game::StoreSheet::BuyName);
    EXPECT_EQ(answer.succeeded, std::string(NoAds));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(game::StoreSheet::Current(), nullptr) << "the sheet closes";
    EXPECT_TRUE(PurchaseManager::Instance().HasProduct(NoAds));
    EXPECT_TRUE(game::AdManager::IsRemoveAds());
    // One purchase raises the event once; a second raise would show here as 2.
    EXPECT_EQ(removeAdsRaised, 1);
    // Stored sealed: neither the key nor the product shows in the preference store.
    EXPECT_FALSE(engine::Prefs::HasKey("PurchaseDataKey"));
    ASSERT_TRUE(engine::Prefs::HasKey(SealedKey()));
    // Every product id in these tests begins with this word, so finding it would mean that an id
    // is readable in the stored text.
    EXPECT_EQ(engine::Prefs::GetString(SealedKey()).find("velmora"), std::string::npos);

    Restart([] {
        EXPECT_TRUE(PurchaseManager::Instance().HasProduct(NoAds)) << "the record outlives the run";
        EXPECT_TRUE(game::AdManager::IsRemoveAds());
    });
}

TEST_F(PurchaseManagerTest, CancelOnTheSheetChangesNothing) {
    Answer answer;
    Buy(std::string(NoAds), answer);
    Press(game::StoreSheet::CancelName);
    EXPECT_EQ(answer.failed, PurchaseError::Unknown) << "the store's cancel reaches the caller as Unknown";
    EXPECT_EQ(answer.failedProduct, NoAds);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(PurchaseManager::Instance().HasProduct(NoAds));
    EXPECT_FALSE(game::AdManager::IsRemoveAds());
    // A cancel writes nothing at all: neither the sealed record nor the flag exists afterwards,
    // rather than existing with empty values.
    EXPECT_FALSE(engine::Prefs::HasKey(SealedKey()));
    EXPECT_FALSE(engine::Prefs::HasKey("RemoveAds"));
    EXPECT_EQ(removeAdsRaised, 0);

    // The next attempt is not blocked by the cancelled one.
    Answer again;
    Buy(std::string(NoAds), again);
    Press(game::StoreSheet::BuyName);
    EXPECT_EQ(again.succeeded, std::string(NoAds));
}

TEST_F(PurchaseManagerTest, ATamperedRecordIsResetWithOneLineAndRestoreBringsThePurchaseBack) {
    Answer answer;
    Buy(std::string(NoAds), answer);
    Press(game::StoreSheet::BuyName);
    // A genuine record is taken first, so that the damaged forms below differ from a valid one in
    // a known way.
    const std::string sealed = engine::Prefs::GetString(SealedKey());
    const engine::RecordCipher cipher(game::ServiceSettings::Current().purchaseCipher);
    std::string flipped = sealed;
    // Changes one character in the middle. An 'A' becomes 'B' and anything else becomes 'A', so
    // the text is different whatever stood there.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // The first four fail as sealed text. The last three are sealed with the right cipher, so they
    // open correctly and must be refused for their content: a string in place of the list, numbers
    // in place of ids, and text that is not JSON.
    const std::string tampered[] = {
        flipped,
        sealed.substr(0, sealed.size() - 8),
        "garbage",
        R"({"PurchasedProducts":["velmora.noads"]})",             // a record in the clear
        cipher.Seal(R"({"PurchasedProducts":"velmora.noads"})"),  // sealed, but not a list
        cipher.Seal(R"({"PurchasedProducts":[1,2]})"),
        cipher.Seal("not json"),
    };
    for (const std::string& value : tampered) {
        // Written straight to the preferences, behind the manager's back. The log is cleared next
        // so that only this round's lines are counted, and the instance is dropped so that the
        // next Instance() call has to read the planted value.
        engine::Prefs::SetString(SealedKey(), value);
        world.log().Clear();
        PurchaseManager::ResetInstance();
        EXPECT_FALSE(PurchaseManager::Instance().HasProduct(NoAds)) << value;
        int resetLines = 0;
        // Compares whole lines, so a longer message that merely contains the reset text does not
        // count.
        for (const engine::LogLine& line : world.log().lines())
            resetLines += line.text == PurchaseManager::RecordResetLine ? 1 : 0;
        EXPECT_EQ(resetLines, 1) << value;
        EXPECT_FALSE(engine::Prefs::HasKey(SealedKey())) << "the bad record is gone: " << value;
    }

    bool restored = false;
    // The store was never replaced in this test, so it still remembers the purchase made at the
    // top although the local record is gone.
    PurchaseManager::Instance().RestorePurchases([&restored] { restored = true; }, [](PurchaseError) {});
    world.Step(3);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(PurchaseManager::Instance().HasProduct(NoAds));
    // The restored purchase is written back under the same sealed name, not just held in memory.
    EXPECT_TRUE(engine::Prefs::HasKey(SealedKey()));
}

TEST_F(PurchaseManagerTest, FailuresReachTheCallerWithTheirKind) {
    Answer unknown;
    // Fails without any press on a sheet, because the id is refused before the player is asked.
    Buy("velmora.not-in-the-store", unknown);
    EXPECT_EQ(unknown.failed, PurchaseError::InvalidItem);

    Answer first;
    Answer second;
    // Called directly rather than through Buy, so no frame runs and this purchase is still under
    // way when the second one is asked for.
    PurchaseManager::Instance().Purchase(
        "velmora.coins.small", [&first](const engine::StoreProduct& p) { first.succeeded = p.id; },
        [&first](const engine::StoreProduct*, PurchaseError e) { first.failed = e; });
    Buy("velmora.coins.large", second);
    EXPECT_EQ(second.failed, PurchaseError::Processing) << "one purchase at a time";
    // The sheet belongs to the first purchase, since the second was refused; Buy therefore
    // completes the small coins.
    Press(game::StoreSheet::BuyName);
    EXPECT_EQ(first.succeeded, "velmora.coins.small") << "the purchase under way still completes";
    EXPECT_FALSE(PurchaseManager::Instance().HasProduct("velmora.coins.small")) << "consumables are not recorded";

    // Purchase lacks its success callback here and LoadProductInfo its failure callback below.
    // Both throw at the call itself, not later when an answer would need the callback.
    EXPECT_THROW(PurchaseManager::Instance().Purchase(std::string(NoAds), {}, [](auto, auto) {}),
                 engine::ArgumentError);
    EXPECT_THROW(
        PurchaseManager::Instance().LoadProductInfo(std::string(NoAds), [](const engine::StoreProduct&) {}, {}),
        engine::ArgumentError);
}

TEST_F(PurchaseManagerTest, StoreModesAnswerOfflineStoreErrorAndNoCatalogue) {
    const struct {
        engine::StoreMode mode;
        // Offline fails before a sheet appears, so there is nothing to press; Error shows the
        // sheet and fails only after Buy.
        bool pressBuy;
        PurchaseError purchase;
    } cases[] = {
        {engine::StoreMode::Offline, false, PurchaseError::NetworkUnavailable},
        {engine::StoreMode::Error, true, PurchaseError::Unknown},
    };
    for (const auto& c : cases) {
        // Without a fresh instance the manager could still be tied to the store of the previous
        // round.
        PurchaseManager::ResetInstance();
        engine::Engine::Current().sdk().store =
            std::make_unique<engine::SimulatedPurchaseStore>(game::OutsideServices::LocalStoreOptions(c.mode));
        Answer answer;
        Buy(std::string(NoAds), answer);
        if (c.pressBuy) Press(game::StoreSheet::BuyName);
        EXPECT_EQ(answer.failed, c.purchase);
        EXPECT_FALSE(PurchaseManager::Instance().HasProduct(NoAds));
        EXPECT_FALSE(game::AdManager::IsRemoveAds());
    }
    std::optional<PurchaseError> restore;
    PurchaseManager::ResetInstance();
    engine::Engine::Current().sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
        game::OutsideServices::LocalStoreOptions(engine::StoreMode::Offline));
    PurchaseManager::Instance().RestorePurchases([] {}, [&restore](PurchaseError e) { restore = e; });
    // No frame is stepped in between: the offline refusal arrives inside the RestorePurchases
    // call.
    EXPECT_EQ(restore, PurchaseError::NetworkUnavailable);

    // Without a products file the store cannot start.
    PurchaseManager::ResetInstance();
    engine::SimulatedStoreOptions options = game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok);
    // Only the path is changed, so the missing file is the sole difference from a store that
    // works.
    options.productsFile = world.dataDir() / "missing.json";
    engine::Engine::Current().sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(options);
    Answer noStore;
    Buy(std::string(NoAds), noStore);
    EXPECT_EQ(noStore.failed, PurchaseError::FailedToInitalize);
    std::optional<PurchaseError> info;
    // Asked after the failed start, product information reports the same start failure, one frame
    // later.
    PurchaseManager::Instance().LoadProductInfo(
        std::string(NoAds), [](const engine::StoreProduct&) {},
        [&info](const engine::StoreProduct*, PurchaseError e) { info = e; });
    world.Step();
    EXPECT_EQ(info, PurchaseError::FailedToInitalize);
}

/// A store that reports whatever the test tells it, for products the catalogue does not hold.
class ScriptedStore final : public engine::IPurchaseStore {
public:
    void Initialize(std::vector<engine::ProductDefinition>, std::function<void()> onReady,
                    std::function<void(engine::StoreInitFailure)>) override {
        onReady();
    }
    std::vector<engine::ProductDefinition> Catalogue() const override {
        return {{"velmora.noads", engine::ProductType::NonConsumable}};
    }
    const std::vector<engine::StoreProduct>& Products() const override { return products; }
    bool networkReachable() const override { return true; }
    bool supportsRestore() const override { return true; }
    void InitiatePurchase(const std::string&, std::function<void(const engine::StoreProduct&)> onProcessed,
                          std::function<void(const engine::StoreProduct&, engine::StoreFailureReason)>) override {
        // Reports the scripted product whatever id was asked for, which is how the answer can
        // differ from the request.
        onProcessed(delivered);
    }
    void ConfirmPendingPurchase(const std::string& id) override { confirmed.push_back(id); }
    void RestoreTransactions(std::function<void(const engine::StoreProduct&)> onProcessed,
                             std::function<void(bool)> onDone) override {
        onProcessed(delivered);
        onDone(true);
    }

    // The no-ads product is listed as available so that asking for it gets as far as
    // InitiatePurchase.
    std::vector<engine::StoreProduct> products{Product("velmora.noads", engine::ProductType::NonConsumable, true)};
    engine::StoreProduct delivered;
    std::vector<std::string> confirmed;
};

TEST_F(PurchaseManagerTest, AStoreAnswerForAProductOutsideTheCatalogueGrantsNothing) {
    auto owned = std::make_unique<ScriptedStore>();
    // Ownership moves to the engine below; this reference stays valid as long as the engine keeps
    // that store.
    ScriptedStore& store = *owned;
    // Non-consumable and available, so it looks like something to record. Only its id, absent from
    // Catalogue(), speaks against it.
    store.delivered = Product("velmora.free.gold", engine::ProductType::NonConsumable, true);
    PurchaseManager::ResetInstance();
    engine::Engine::Current().sdk().store = std::move(owned);

    Answer answer;
    Buy(std::string(NoAds), answer);
    EXPECT_EQ(answer.failed, PurchaseError::InvalidItem);
    EXPECT_FALSE(answer.succeeded);
    // Confirmed exactly once even though it was refused. This is checked before the restore, which
    // delivers the same product again.
    EXPECT_EQ(store.confirmed, std::vector<std::string>{"velmora.free.gold"}) << "the store forgets it";
    bool restored = false;
    PurchaseManager::Instance().RestorePurchases([&restored] { restored = true; }, [](PurchaseError) {});
    // The restore as a whole succeeds although its one product is turned away, so the empty record
    // below is what shows that nothing was granted.
    EXPECT_TRUE(restored);
    EXPECT_TRUE(PurchaseManager::Instance().data().PurchasedProducts.empty());
    EXPECT_FALSE(game::AdManager::IsRemoveAds());
    EXPECT_FALSE(engine::Prefs::HasKey(SealedKey()));
}

}  // namespace
