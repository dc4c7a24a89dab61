#pragma once
// Storage: the wallet of the scene: coins, diamonds, hints and extra-time items. Balances are read
// from the save store when the wallet is created and every change is written back at once.

#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <string_view>

namespace game {

class Storage : public SceneSingleton<Storage> {
public:
    static constexpr std::string_view NodeName = "Storage";

    void OnCreate() override;

    /// The scene's wallet, created on a node "Storage" when there is none.
    static Storage& Ensure();

    int32_t TotalCoin() const { return totalCoin; }
    int32_t TotalDiamond() const { return totalDiamond; }
    int32_t TotalTip() const { return totalTip; }
    int32_t TotalTimer() const { return totalTimer; }

    /// A negative amount spends; the caller compares the price with the balance first.
    void AddCoin(int amount);
    void AddDiamond(int amount);
    /// Adds to the count stored now, which the hint button may have changed meanwhile.
    void AddTip(int amount);
    void AddTimer(int amount);

    int32_t totalCoin = 0;
    int32_t totalDiamond = 0;
    int32_t totalTip = 0;
    int32_t totalTimer = 0;
};

}  // namespace game
