// The menu's reward panels: one frame with every countdown running (the calendar's and the gift
// packs' time to midnight, the next free spin, the play time and its time left), and the frames
// of one spin of the prize wheel from the tap to its payout.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/PurchaseStore.h"
#include "game/levels/SharedState.h"
#include "game/rewards/DailyGift.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/RewardPanels.h"
#include "game/rewards/WheelSpinner.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/services/OutsideServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr engine::UnixMicros Noon = 1'782'993'600'000'000;  // 2026-07-02 12:00 UTC

template <class Body>
void WithRewardsScene(benchmark::State& state, Body body) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-rewards-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        std::vector<game::JsonProblem> problems;
        const auto balance = game::MenuRewardsBalance::Load(game::FindContentFolder(), problems);
        if (!balance) {
            state.SkipWithError("the balance file cannot be read");
            return;
        }
        engine::Engine engine({.dataDir = data,
                               .clock = std::make_unique<engine::FixedClock>(Noon),
                               .zone = engine::TimeZone("Europe/Berlin")});
        engine::Screen::SetSize(1080, 1920);
        engine.sdk().ads = std::make_unique<engine::SimulatedAdNetwork>(engine::SimulatedAdOptions{});
        engine.sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
            game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));
        game::RegisterRewardsTestScene(*balance);
        engine::SceneManager::LoadScene(std::string(game::RewardPanelNames::TestScene));
        for (int i = 0; i < 3; ++i) engine.RunFrame(FrameSeconds);
        body(engine);
        game::ResetSharedState();  // the services' singletons hold on to this engine's store
    }
    std::filesystem::remove_all(data);
}

game::WheelSpinner& Wheel() {
    return *engine::SceneManager::FindNode("PrizeWheelPanel")->GetComponent<game::WheelSpinner>();
}

void FrameWithEveryCountdown(benchmark::State& state) {
    WithRewardsScene(state, [&state](engine::Engine& engine) {
        // Claim the day, a gift pack and the free spin, so that each countdown has a time to show.
        engine::SceneManager::FindNode("DailyRewardPanel")->GetComponent<game::DailyReward>()->Reward(false);
        engine::SceneManager::FindNode("DailyGiftPanel")->GetComponent<game::DailyGift>()->SetDay("coin_gift_daily");
        Wheel().Play();
        for (int i = 0; i < 200; ++i) engine.RunFrame(FrameSeconds);
        for (auto _ : state) engine.RunFrame(FrameSeconds);
    });
}

void WheelSpin(benchmark::State& state) {
    WithRewardsScene(state, [&state](engine::Engine& engine) {
        game::WheelSpinner& wheel = Wheel();
        int frames = 0;
        for (auto _ : state) {
            wheel.ticket = 1;
            wheel.Play();
            while (wheel.spinning) {
                engine.RunFrame(FrameSeconds);
                ++frames;
            }
        }
        state.counters["frames_per_spin"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    });
}

BENCHMARK(FrameWithEveryCountdown)->Unit(benchmark::kMicrosecond);
BENCHMARK(WheelSpin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
