#pragma once
// RestorePurchase: the restore control. Its button asks the store for the products the player
// owns; a success completes the no-ads offer. Where the store cannot restore, the control removes
// itself when it starts.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace game {

class NoAdsButtonExample;

class RestorePurchase : public engine::Component {
public:
    void OnStart() override;
    void Restore();

    engine::Handle<engine::Button> button;
    engine::Handle<NoAdsButtonExample> NoAdsButton;
};

}  // namespace game
