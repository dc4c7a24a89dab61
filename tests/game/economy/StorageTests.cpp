/*
 * Checks the wallet, game::Storage: its starting amounts, how it saves changes and which listeners
 * it tells. Coin and diamond changes are saved and passed to the listeners registered for that
 * currency, while hints and timers are only saved. The fixture loads an empty scene first, because
 * the wallet is a component on a node and is created on demand by Ensure.
 */
#include "game/economy/Storage.h"

#include "game/economy/SaveSystem.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A counter that writes down what the wallet tells it.
class Listener : public game::IUpdateCoin {
public:
    // Listeners share one log by reference, so it also records the order in which they were told;
    // the log must outlive them.
    Listener(std::string listenerName, std::vector<std::string>& heard) : name(std::move(listenerName)), log(heard) {}
    void OnUpdateCoin(int amount) override { log.push_back(name + " update " + std::to_string(amount)); }
    void OnFlyingCoin(int amountCoin, int countCoin, engine::Node* target) override {
        log.push_back(name + " fly " + std::to_string(amountCoin) + " as " + std::to_string(countCoin) +
                      (target ? " from " + target->name : ""));
    }
    std::string name;
    std::vector<std::string>& log;
};

class StorageTest : public testing::Test {
protected:
    StorageTest() {
        engine::SceneManager::Register("Level", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
        world.Step();
    }
    testing_support::GameWorld world;
};

TEST_F(StorageTest, AFreshWalletHoldsThreeHintsAndThreeTimers) {
    game::Storage& wallet = game::Storage::Ensure();
    EXPECT_EQ(wallet.node().name, "Storage");
    EXPECT_EQ(&game::Storage::Ensure(), &wallet) << "one wallet a scene";
    EXPECT_EQ(wallet.TotalCoin(), 0);
    EXPECT_EQ(wallet.TotalDiamond(), 0);
    EXPECT_EQ(wallet.TotalTip(), 3);
    EXPECT_EQ(wallet.TotalTimer(), 3);
}

TEST_F(StorageTest, EveryChangeIsSavedAtOnceAndHintsAddToWhatIsStored) {
    game::Storage& wallet = game::Storage::Ensure();
    wallet.AddCoin(250);
    wallet.AddCoin(-100);
    wallet.AddDiamond(4);
    wallet.AddTimer(-1);
    game::SaveSystem::SaveInt("Tip", 1);  // the hint button spent two meanwhile
    // The wallet started with 3 hints but the file now says 1, so the result must be 1 + 5 = 6.
    // Adding to the remembered 3 would give 8 and undo the spending.
    wallet.AddTip(5);
    EXPECT_EQ(game::SaveSystem::LoadInt("Coin", 0), 150);
    EXPECT_EQ(game::SaveSystem::LoadInt("Diamond", 0), 4);
    EXPECT_EQ(game::SaveSystem::LoadInt("Storage_Timer", 0), 2);
    EXPECT_EQ(game::SaveSystem::LoadInt("Tip", 0), 6);
    EXPECT_EQ(wallet.TotalTip(), 6);
}

TEST_F(StorageTest, CountersHearOfTheirCurrencyInRegistrationOrder) {
    game::Storage& wallet = game::Storage::Ensure();
    std::vector<std::string> heard;
    Listener first("coin1", heard), second("coin2", heard), gems("diamond", heard), stray("stray", heard);
    wallet.Register(first, game::MoneyType::Coin);
    wallet.Register(second, game::MoneyType::Coin);
    wallet.Register(gems, game::MoneyType::Diamond);
    wallet.Register(stray, static_cast<game::MoneyType>(7));  // not a currency: ignored
    engine::Node& chest = engine::Node::Create("Chest");
    wallet.AddCoin(-300);
    wallet.AddFlyingCoin(12, &chest);
    wallet.AddFlyingDiamond(3, nullptr);
    wallet.AddTip(2);
    wallet.AddTimer(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"coin1 update -300", "coin2 update -300", "coin1 fly 12 as 4 from Chest",
                                               "coin2 fly 12 as 4 from Chest", "diamond fly 3 as 3"}));
    // The balance may go below zero: -300 + 12 = -288.
    EXPECT_EQ(game::SaveSystem::LoadInt("Coin", 0), -288) << "flying gains are stored at once too";
    EXPECT_EQ(game::SaveSystem::LoadInt("Diamond", 0), 3);
}

TEST_F(StorageTest, AFlyingGainLaunchesFewerIconsAsItGrows) {
    struct Row {
        int amount, icons;
    };
    // Up to 5, each coin gets an icon; from 6 to 15 the count is a third, rounded down (7 gives
    // 2), and at 16 it jumps to 10, the same as for 100. A negative amount comes back unchanged,
    // so callers must not treat the result as a size without checking its sign.
    for (const Row& r : {Row{0, 0}, Row{1, 1}, Row{5, 5}, Row{6, 2}, Row{7, 2}, Row{12, 4}, Row{15, 5}, Row{16, 10},
                         Row{100, 10}, Row{-4, -4}}) {
        SCOPED_TRACE(r.amount);
        EXPECT_EQ(game::Storage::FlyingCount(r.amount), r.icons);
    }
}

TEST_F(StorageTest, ACounterGoneBeforeTheWalletIsNotTold) {
    game::Storage& wallet = game::Storage::Ensure();
    struct NodeListener : engine::Component, game::IUpdateCoin {
        void OnUpdateCoin(int) override { ++told; }
        void OnFlyingCoin(int, int, engine::Node*) override { ++told; }
        int told = 0;
    };
    engine::Node& counter = engine::Node::Create("Counter");
    wallet.Register(counter.AddComponent<NodeListener>(), game::MoneyType::Coin);
    counter.Destroy();
    // Destroy takes effect during the step, so the listener is really gone before the wallet next
    // sends a change.
    world.Step();
    wallet.AddCoin(5);  // would reach freed memory
    EXPECT_EQ(wallet.TotalCoin(), 5);
}

}  // namespace
