#pragma once
// MenuRewardsWorld: a test engine standing at a chosen local wall time in a chosen zone, with the
// local ad network (short videos) and store, and the scene that hosts the menu's reward panels and
// the shop. Scripts play through the game's script commands, `tap NAME` and `clock +DURATION`
// included.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/storage/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/SaveSystem.h"
#include "game/rewards/MenuRewardsBalance.h"
#include "game/rewards/RewardPanels.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/services/AdManager.h"
#include "game/services/OutsideServices.h"
#include "tests/game/services/ServiceTesting.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

/// The UTC instant at which the zone's wall clock shows that local time.
inline engine::UnixMicros LocalInstant(const engine::TimeZone& zone, int year, int month, int day, int hour, int minute,
                                       int second = 0) {
    const int64_t wall = engine::UnixSecondsFromCivil(year, month, day, hour, minute, second);
    return (wall - zone.ResolveLocal(wall).offset.seconds) * 1'000'000;
}

/// A small balance the tests reason about: days of 100, 2 hints, 300, 5 diamonds, 500 coins; a
/// free coin gift and a video gift; a hint pack for 500 coins; a wheel of three coin segments; one
/// timed pack of 10 coins per 5 minutes, claimable from 10, capped at 60.
inline game::MenuRewardsBalance TestBalance() {
    std::vector<game::JsonProblem> problems;
    auto balance = game::MenuRewardsBalance::Parse(R"({
      "daily": [{"type": "coin", "value": 100}, {"type": "tip", "value": 2}, {"type": "coin", "value": 300},
                {"type": "diamond", "value": 5}, {"type": "coin", "value": 500}],
      "giftPacks": [
        {"name": "CoinGift", "key": "coin_gift_daily", "price": {"kind": "coin", "value": 0},
         "contents": [{"type": "coin", "value": 50}]},
        {"name": "SupportPack", "key": "support_pack_daily", "price": {"kind": "video", "placement": "support_pack_daily"},
         "contents": [{"type": "diamond", "value": 3}]}],
      "shop": [{"name": "HintPack", "price": {"kind": "coin", "value": 500}, "contents": [{"type": "tip", "value": 3}]},
               {"name": "CoinPack", "price": {"kind": "diamond", "value": 10}, "contents": [{"type": "coin", "value": 1000}]}],
      "wheel": {"slices": [{"type": "coin", "value": 10, "percent": 50}, {"type": "coin", "value": 20, "percent": 25},
                           {"type": "coin", "value": 30, "percent": 25}]},
      "timed": {"minMinute": 10, "maxMinute": 60, "packs": [{"type": "coin", "amount": 10, "perMinute": 5}]}
    })",
                                                   problems);
    EXPECT_TRUE(problems.empty()) << problems.front().path << ": " << problems.front().message;
    return balance.value_or(game::MenuRewardsBalance{});
}

class MenuRewardsWorld : public GameWorld {
public:
    static constexpr double VideoSeconds = 1;

    explicit MenuRewardsWorld(engine::UnixMicros start, std::string zone = "Europe/Berlin",
                              std::filesystem::path dataFolder = {})
        : GameWorld(TestWorldOptions{.startUtc = start, .zone = engine::TimeZone(zone), .dataDir = dataFolder}) {
        engine::Screen::SetSize(1080, 1920);
        engine::Engine::Current().sdk().ads = std::make_unique<engine::SimulatedAdNetwork>(
            engine::SimulatedAdOptions{.fill = engine::AdFill::Fill, .adSeconds = VideoSeconds});
        engine::Engine::Current().sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
            game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));
        engine::Engine::Current().randomSource().Seed(7);
    }

    /// Loads the hosting scene afresh, as opening the menu does.
    void OpenMenu(const game::MenuRewardsBalance& balance = TestBalance()) {
        game::RegisterRewardsTestScene(balance);
        engine::SceneManager::LoadScene(std::string(game::RewardPanelNames::TestScene));
        Step();
        game::AdManager::Instance();
        Step(3);
    }

    void Play(const std::string& text) {
        auto error = Touch().Append(text, "test", game::PlayCommands());
        ASSERT_FALSE(error) << *error;
        for (int i = 0; i < 40000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
        Step(2);
    }

    /// Taps a button by name, watches the video that follows to its end and closes it.
    void WatchVideoAfter(const std::string& name) {
        Play("tap " + name + "\n");
        StepSeconds(1.1 + VideoSeconds + 0.2);
        Play("tap Close\n");
    }

    static engine::Node& Find(std::string_view name) {
        engine::Node* found = engine::SceneManager::FindNode(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static std::string TextOf(std::string_view name) {
        const engine::Text* text = Find(name).GetComponent<engine::Text>();
        return text ? text->text : std::string();
    }
    static bool Shown(std::string_view name) {
        engine::Node* found = engine::SceneManager::FindNode(name);
        return found != nullptr && found->activeInHierarchy();
    }
    static bool Pressable(std::string_view name) {
        engine::Node* found = engine::SceneManager::FindNode(name);
        if (found == nullptr || !found->activeInHierarchy()) return false;
        const engine::Button* button = found->GetComponent<engine::Button>();
        return button != nullptr && button->IsInteractable();
    }
    static int Coins() { return game::SaveSystem::LoadInt("Coin", 0); }
    static int Diamonds() { return game::SaveSystem::LoadInt("Diamond", 0); }
    static int Tips() { return game::SaveSystem::LoadInt("Tip", 3); }
};

}  // namespace testing_support
