#pragma once
// NoAdsButtonExample: the offer to buy the removal of advertisements. It hides its parent once the
// product is recorded or the advertisements are gone, and removes them when its purchase completes.

#include "engine/scene/Component.h"

#include <string>

namespace engine {
struct StoreProduct;
}

namespace game {

class NoAdsButtonExample : public engine::Component {
public:
    static constexpr std::string_view RemoveAdsLine = "REMOVE ADS";

    void OnStart() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    /// Bound to the no-ads purchase's completion; nullptr when a restore completed it.
    void OnPurchaseComplete(const engine::StoreProduct* product);
    /// Hides every no-ads offer in the loaded scenes.
    static void DeactivateAll();

    std::string noAdsProductId = "velmora.noads";
    bool isEnable = false;

private:
    void Refresh();
    void Deactivate();
};

}  // namespace game
