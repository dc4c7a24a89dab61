#pragma once
// CoinDisplay: a coin or diamond counter on screen. It shows the stored balance, rolls its number
// to each change, and lets a flying gain's icons step the number up as each one lands.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/economy/CanvasTravelingObjectSpawner.h"
#include "game/economy/IUpdateCoin.h"
#include "game/economy/MoneyType.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace game {

class CoinDisplay : public engine::Component, public IUpdateCoin {
public:
    static constexpr float RollSeconds = 0.25f;
    static constexpr float PulseScale = 0.2f;
    static constexpr float PulseSeconds = 0.25f;
    static constexpr float BurstRadius = 150.0f;  // canvas units

    struct Setting {
        engine::Handle<engine::Node> parent;  // pulses; empty: the display's own node
        engine::Handle<engine::Node> coin;    // the counter's icon, where icons land
        engine::Handle<engine::Text> text;    // empty: the display's own text
    };

    /// Registers with the wallet and shows the stored balance.
    void OnStart() override;

    void OnUpdateCoin(int amount) override;
    void OnFlyingCoin(int amountCoin, int countCoin, engine::Node* target) override;
    /// The number the player reads now, without the rolling digits.
    int ShownNumber() const { return static_cast<int>(std::nearbyint(shown)); }
    bool IsRolling() const { return rolling; }

    // Scene configuration
    Setting setting;
    int32_t coin = 0;  // the balance this counter stands for
    bool animation = true;
    engine::Handle<CanvasTravelingObjectSpawner> spawner;
    std::string path;
    MoneyType type = MoneyType::Coin;

private:
    void Show(int number);
    void Pulse();
    void Roll(int from, int to);
    void Land(double share);

    double shown = 0;  // what the number reads once rolling ends; icons in flight add to it
    bool rolling = false;
};

}  // namespace game
