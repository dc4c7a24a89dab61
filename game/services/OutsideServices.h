#pragma once
// OutsideServices: the game's way to the current engine's outside services. A slot that the
// program or a test left empty gets the local service on first use: the simulated store over
// content/products.json, the simulated ad network and the JSON-lines attribution. The local
// store and network get the game's own panels (the confirm sheet, the house advertisement).

#include "engine/sdk/SdkServices.h"

namespace game {

struct OutsideServices {
    static constexpr std::string_view ProductsFile = "products.json";
    static constexpr std::string_view OwnedProductsFile = "store_owned.json";
    static constexpr std::string_view AttributionFile = "attribution.jsonl";

    static engine::IPurchaseStore& Store();
    static engine::IAdMediation& Ads();
    static engine::IAttribution& Attribution();

    /// The local store's options for the current engine's data folder and the content folder.
    static engine::SimulatedStoreOptions LocalStoreOptions(engine::StoreMode mode);
};

}  // namespace game
