#pragma once
// The shop's offers built under a parent node, one priced button a pack, named as the balance
// file names the offer (what `tap NAME` reaches): coins, diamonds, videos, store products, the
// sale price and the combo pack.

#include "game/rewards/MenuRewardsBalance.h"

namespace engine {
class Node;
}

namespace game {

class BuyButton;

/// One offer's button with its price label and its pack's contents; `from` is where its flying
/// icons start (the button itself when empty).
BuyButton& BuildOfferButton(engine::Node& parent, const BalanceOffer& offer);
void BuildShopPanel(engine::Node& parent, const MenuRewardsBalance& balance);

}  // namespace game
