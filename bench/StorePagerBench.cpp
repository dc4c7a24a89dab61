// One frame of the shop's item pages under a finger that keeps moving: the pager follows the
// finger, the interface hit-tests and lays out thirty offer cards in ten pages. A frame has 16 ms.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/SharedState.h"
#include "game/rewards/MenuRewardsBalance.h"
#include "game/ui/ItemStore.h"
#include "game/ui/SwipeControl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int Offers = 30;
constexpr engine::UnixMicros Noon = 1'782'993'600'000'000;  // 2026-07-02 12:00 UTC

// Values grow with the index: for i = 4 the offer is Offer5, priced at 500 coins and holding 50
// coins and one tip. Prices run from 100 to 3000.
game::MenuRewardsBalance ThirtyOffers() {
    game::MenuRewardsBalance balance;
    for (int i = 0; i < Offers; ++i) {
        game::BalanceOffer offer;
        offer.name = "Offer" + std::to_string(i + 1);
        offer.price.kind = game::BalancePrice::Kind::Coin;
        offer.price.value = 100 * (i + 1);
        offer.contents = {{game::RewardType::Coin, 10 * (i + 1)}, {game::RewardType::Tip, 1}};
        balance.shop.push_back(offer);
    }
    return balance;
}

void StorePagerFrameUnderAMovingFinger(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-store-pager-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        // The engine lives in an inner block so that it is destroyed before the folder it was
        // given is removed. The fixed clock gives each run the same noon.
        engine::Engine engine({.dataDir = data, .clock = std::make_unique<engine::FixedClock>(Noon)});
        engine::Screen::SetSize(1080, 1920);
        const game::MenuRewardsBalance balance = ThirtyOffers();
        // The builder holds the balance by reference and reads it when the scene is built, so the
        // balance has to be alive at that moment.
        engine::SceneManager::Register("Store", [&balance](engine::Scene& scene) {
            engine::Node& canvasNode = scene.CreateNode("Canvas");
            canvasNode.AddComponent<engine::Canvas>();
            auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
            scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
            scaler.referenceResolution = {1080, 1920};
            engine::Node& area = canvasNode.CreateChild("OfferArea");
            engine::RectTransform::Of(area).SetSizeDelta({1048, 380});
            game::BuildItemStore(area, balance);
        });
        engine::SceneManager::LoadScene("Store");
        // Three untimed frames run before the touch, and the press then gets a frame of its own,
        // so the timed loop starts with the finger already down.
        for (int i = 0; i < 3; ++i) engine.RunFrame(FrameSeconds);
        engine::InputState& input = engine.input();
        input.PressTouch(0, {540, 960});
        engine.RunFrame(FrameSeconds);
        float x = 540;
        float step = -12;
        for (auto _ : state) {
            x += step;
            // From 540 in steps of 12 the finger reaches 96 after 37 moves, turns, climbs to 984
            // and turns again. The overshoot is smaller than a step, so the next move is back
            // inside the limits and the direction cannot flip twice in a row.
            if (x < 100 || x > 980) step = -step;
            input.MoveTouch(0, {x, 960});
            engine.RunFrame(FrameSeconds);
        }
        // If the touch had not become a drag, the loop would have timed some other kind of frame,
        // so the run is then reported as an error.
        const auto* pager = engine::SceneManager::FindAny<game::SwipeControl>();
        if (pager == nullptr || pager->state() != game::SwipeControl::State::Dragging)
            state.SkipWithError("the finger is not dragging the pages");
        state.counters["pages"] = pager != nullptr ? pager->pageCount() : 0;
        game::ResetSharedState();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(StorePagerFrameUnderAMovingFinger)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
