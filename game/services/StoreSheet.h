#pragma once
// StoreSheet: the local store's confirm sheet: a sheet rising from the bottom over a dimmed game
// with the product's title, description and price, and "Buy" and "Cancel". Pressing either closes
// the sheet and answers the store once.

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/sdk/PurchaseStore.h"

#include <functional>
#include <vector>

namespace game {

class StoreSheet : public engine::Component {
public:
    static constexpr std::string_view NodeName = "StoreSheet";
    static constexpr std::string_view BuyName = "Buy";
    static constexpr std::string_view CancelName = "Cancel";
    static constexpr int SortingOrder = 2000;  // above the level and the advertisements

    /// Opens the sheet for `product`; `answer` gets true for "Buy", false for "Cancel".
    static void Show(const engine::StoreProduct& product, std::function<void(bool buy)> answer);
    /// The sheet on screen, or nullptr.
    static StoreSheet* Current();

    void Answer(bool buy);
    /// Gives back the cameras the sheet turned off.
    void OnDestroy() override;

private:
    std::function<void(bool)> pending;
    std::vector<engine::Handle<engine::Camera>> covered;
};

}  // namespace game
