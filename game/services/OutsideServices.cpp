/*
 * Hands out the store, ad network and attribution held in the current engine's SDK slots, filling
 * an empty slot on request. The slots own the services, so a returned reference is good only while
 * its slot keeps that object. Simulated services also get the game's panels attached here, whoever
 * put them in the slot.
 */
#include "game/services/OutsideServices.h"

#include "engine/loop/Engine.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/services/HouseAdPresenter.h"
#include "game/services/StoreSheet.h"

namespace game {

// Without a content folder the products file is a bare relative name; without a data folder the
// owned-products path is left empty.
engine::SimulatedStoreOptions OutsideServices::LocalStoreOptions(engine::StoreMode mode) {
    const std::filesystem::path content = FindContentFolder();
    const std::filesystem::path& data = engine::Engine::Current().dataDir();
    return {
        .productsFile = content.empty() ? std::filesystem::path(ProductsFile) : content / ProductsFile,
        .ownedFile = data.empty() ? std::filesystem::path() : data / OwnedProductsFile,
        .mode = mode,
        .language = "en",
    };
}

engine::IPurchaseStore& OutsideServices::Store() {
    engine::SdkServices& sdk = engine::Engine::Current().sdk();
    if (!sdk.store)
        sdk.store = std::make_unique<engine::SimulatedPurchaseStore>(LocalStoreOptions(engine::StoreMode::Ok));
    // Another store implementation fails the cast and is left alone, and a confirm callback set
    // earlier is kept.
    if (auto* local = dynamic_cast<engine::SimulatedPurchaseStore*>(sdk.store.get()); local && !local->hasConfirm())
        local->SetConfirm(&StoreSheet::Show);
    return *sdk.store;
}

engine::IAdMediation& OutsideServices::Ads() {
    engine::SdkServices& sdk = engine::Engine::Current().sdk();
    if (!sdk.ads) sdk.ads = std::make_unique<engine::SimulatedAdNetwork>();
    // Unlike the store's confirm callback, the presenter is set again at each call and replaces an
    // earlier one.
    if (auto* local = dynamic_cast<engine::SimulatedAdNetwork*>(sdk.ads.get()))
        local->SetPresenter(&HouseAdPresenter::Shared());
    return *sdk.ads;
}

engine::IAttribution& OutsideServices::Attribution() {
    engine::SdkServices& sdk = engine::Engine::Current().sdk();
    if (!sdk.attribution) {
        const std::filesystem::path& data = engine::Engine::Current().dataDir();
        sdk.attribution = std::make_unique<engine::JsonLinesAttribution>(data.empty() ? data : data / AttributionFile);
    }
    return *sdk.attribution;
}

}  // namespace game
