// Priced buttons and their packs: the exact price buys, one coin less shows the notice, a pack's
// kind, and ad removal bought for good.

#include "engine/storage/Prefs.h"
#include "game/economy/BuyButton.h"
#include "game/economy/Package.h"
#include "game/rewards/AniNoti.h"
#include "tests/game/rewards/MenuRewardsWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LocalInstant;
using testing_support::MenuRewardsWorld;

TEST(BuyButtonTest, TheExactPriceBuysAndOneLessShowsTheNotice) {
    struct Case {
        const char* offer;
        const char* balanceKey;
        int held;
        int price;
        const char* notice;
    };
    const Case cases[] = {{"HintPack", "Coin", 500, 500, nullptr},
                          {"HintPack", "Coin", 499, 500, "Not enough coins"},
                          {"CoinPack", "Diamond", 10, 10, nullptr},
                          {"CoinPack", "Diamond", 9, 10, "Not enough diamonds"}};
    for (const Case& c : cases) {
        MenuRewardsWorld world(LocalInstant(engine::TimeZone::Utc(), 2026, 8, 1, 10, 0), "UTC");
        game::SaveSystem::SaveInt(c.balanceKey, c.held);
        world.OpenMenu();
        world.Play(std::string("tap ") + c.offer + "\n");
        const int left = game::SaveSystem::LoadInt(c.balanceKey, 0);
        if (c.notice == nullptr) {
            EXPECT_EQ(left, c.held - c.price) << c.offer << " " << c.held;
            EXPECT_FALSE(game::AniNoti::Instance()->IsToastShown());
        } else {
            EXPECT_EQ(left, c.held) << c.offer << " " << c.held << ": nothing spent";
            EXPECT_EQ(world.Tips(), 3) << "nothing granted";
            EXPECT_EQ(game::AniNoti::Instance()->text->text, c.notice);
        }
    }
}

TEST(PackageTest, APackOfOneEntryHasItsKindAndMixedPacksNone) {
    testing_support::GameWorld world;
    testing_support::OpenEmptyLevel(world);
    auto& pack = engine::Node::Create("Pack").AddComponent<game::Package>();
    EXPECT_EQ(pack.type(), game::RewardType::Non);
    pack.settings.push_back({.target = {}, .value = 5, .text = {}, .type = game::RewardType::Coin});
    EXPECT_EQ(pack.type(), game::RewardType::Coin);
    pack.settings.push_back({.target = {}, .value = 1, .text = {}, .type = game::RewardType::Tip});
    EXPECT_EQ(pack.type(), game::RewardType::Non);
}

TEST(PackageTest, APackWithAdRemovalRemovesAdvertisementsForGood) {
    MenuRewardsWorld world(LocalInstant(engine::TimeZone::Utc(), 2026, 8, 1, 10, 0), "UTC");
    world.OpenMenu();
    auto& pack = engine::Node::Create("Pack").AddComponent<game::Package>();
    pack.settings.push_back({.target = {}, .value = 0, .text = {}, .type = game::RewardType::NoAds});
    pack.settings.push_back({.target = {}, .value = 7, .text = {}, .type = game::RewardType::Diamond});
    pack.Reward();
    EXPECT_EQ(engine::Prefs::GetInt("RemoveAds"), 1);
    EXPECT_EQ(world.Diamonds(), 7);
}

}  // namespace
