#pragma once
// IUpdateCoin: what the wallet tells a counter on screen when its currency changes.

namespace engine {
class Node;
}

namespace game {

class IUpdateCoin {
public:
    virtual ~IUpdateCoin() = default;
    /// The balance changed by amount (negative: spent); no icons fly.
    virtual void OnUpdateCoin(int amount) = 0;
    /// The balance grew by amountCoin, shown as countCoin icons flying from target (nullptr: the
    /// spawner's previous start point) to the counter.
    virtual void OnFlyingCoin(int amountCoin, int countCoin, engine::Node* target) = 0;
};

}  // namespace game
