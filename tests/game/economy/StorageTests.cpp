#include "game/economy/Storage.h"

#include "game/economy/SaveSystem.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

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
    wallet.AddTip(5);
    EXPECT_EQ(game::SaveSystem::LoadInt("Coin", 0), 150);
    EXPECT_EQ(game::SaveSystem::LoadInt("Diamond", 0), 4);
    EXPECT_EQ(game::SaveSystem::LoadInt("Storage_Timer", 0), 2);
    EXPECT_EQ(game::SaveSystem::LoadInt("Tip", 0), 6);
    EXPECT_EQ(wallet.TotalTip(), 6);
}

}  // namespace
