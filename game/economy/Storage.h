#pragma once
// Storage: the wallet of the scene: coins, diamonds, hints and extra-time items. Balances are read
// from the save store when the wallet is created and every change is written back at once; the
// coin and diamond counters on screen hear of each change.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/SceneSingleton.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/IUpdateCoin.h"
#include "game/economy/MoneyType.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class Storage : public SceneSingleton<Storage> {
public:
    static constexpr std::string_view NodeName = "Storage";
    static constexpr std::string_view PathCoin = StorageSaveKey::Coin;
    static constexpr std::string_view PathDiamond = StorageSaveKey::Diamond;
    static constexpr std::string_view PathTip = StorageSaveKey::Tip;
    static constexpr std::string_view PathTimer = StorageSaveKey::StorageTimer;

    /// Reads the four balances.
    void OnCreate() override;

    /// The scene's wallet, created on a node "Storage" when there is none.
    static Storage& Ensure();
    /// Icons a flying gain launches: the amount below 6, a third of it from 6 to 15, 10 above.
    static int FlyingCount(int amount);

    int32_t TotalCoin() const { return totalCoin; }
    int32_t TotalDiamond() const { return totalDiamond; }
    int32_t TotalTip() const { return totalTip; }
    int32_t TotalTimer() const { return totalTimer; }

    /// A negative amount spends; the caller compares the price with the balance first.
    void AddCoin(int amount);
    void AddDiamond(int amount);
    /// Adds and shows the gain as icons flying from target (may be nullptr) to each counter.
    void AddFlyingCoin(int amount, engine::Node* target);
    void AddFlyingDiamond(int amount, engine::Node* target);
    /// Adds to the count stored now, which the hint button may have changed meanwhile.
    void AddTip(int amount);
    void AddTimer(int amount);
    /// Counters register once, when they start; they are told in registration order.
    void Register(IUpdateCoin& target, MoneyType type);

    struct Display {
        IUpdateCoin* display = nullptr;
        engine::Handle<engine::Object> life;  // empty for a display that is not an engine object
        bool lifeTracked = false;
    };
    std::vector<Display> displayCoin;
    std::vector<Display> displayDiamond;
    int32_t totalCoin = 0;
    int32_t totalDiamond = 0;
    int32_t totalTip = 0;
    int32_t totalTimer = 0;

private:
    static void Tell(std::vector<Display> displays, int amount, bool flying, engine::Node* target);
};

}  // namespace game
