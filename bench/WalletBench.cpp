// One frame of a level while a burst of 30 coin icons flies to the coin counter, beside the same
// frame with nothing in flight: the icons' arcs, the canvas layout and drawing lists they add.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "game/building/BuildingModel.h"
#include "game/core/MyEvent.h"
#include "game/economy/CanvasTravelingObjectSpawner.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

constexpr int Parts = 12;
constexpr int BurstIcons = 30;
// At this speed one flight takes 100,000 seconds, or six million frames of FrameSeconds.
constexpr float SlowSpeed = 1e-5f;  // flights a second: the burst stays in the air for the whole run
constexpr float Radius = 150.0f;
constexpr double FrameSeconds = 1.0 / 60.0;

game::BuildingModel SmallBuilding() {
    game::BuildingModel model;
    model.name = "wallet-bench";
    model.seed = "wallet-bench";
    game::SectionSpec section;
    section.name = "Section1";
    for (int id = 1; id <= Parts; ++id) {
        game::PartSpec part;
        part.node.name = "Part" + std::to_string(id);
        part.node.position = {static_cast<float>(id % 4) - 1.5f, static_cast<float>(id / 4) * 0.5f, 0};
        game::MeshSpec mesh;
        mesh.scale = {0.9f, 0.4f, 0.4f};
        part.node.meshes.push_back(mesh);
        game::PartIdSpec identity;
        identity.iD = id;
        identity.direction = game::Direction::N;
        part.id = identity;
        section.parts.push_back(std::move(part));
    }
    model.sections.push_back(std::move(section));
    return model;
}

// Counts by type over the active components, so an icon that has been destroyed or switched off is
// not included.
int IconsInFlight() {
    int count = 0;
    engine::SceneManager::system().VisitActiveComponents([&count](engine::Component& component) {
        count += dynamic_cast<game::CanvasTravelingCoin*>(&component) != nullptr ? 1 : 0;
        return false;
    });
    return count;
}

// Both benchmarks share this setup and loop and differ only in the burst block, so the gap between
// their times is the cost of the icons.
void LevelFrame(benchmark::State& state, bool burst) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-wallet-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        // The inner block destroys the engine before its data folder is removed.
        engine::Engine engine({.dataDir = data, .clock = std::make_unique<engine::FixedClock>(0)});
        engine::Screen::SetSize(1080, 1920);
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        game::MainScene::Register();
        game::RegisterLevelScene("WalletBench", SmallBuilding());
        game::MyEvent::ClearAll();
        engine::SceneManager::LoadScene("WalletBench");
        // The main scene is added to the level already loaded, and it brings the coin counter that
        // the burst looks up by name.
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
        for (int i = 0; i < 3; ++i) engine.RunFrame(FrameSeconds);

        if (burst) {
            engine::Node* counter = engine::SceneManager::FindNode(game::MainScene::CoinCounterName);
            auto* spawner = counter->GetComponent<game::CanvasTravelingObjectSpawner>();
            spawner->onFinished = [] {};
            for (int i = 0; i < BurstIcons; ++i) {
                // The icons are spread 12 degrees apart on a circle, with sine for x and cosine
                // for y: icon 0 gets (0, 150), icon 5 about (130, 75) and icon 15 (0, -150).
                const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / BurstIcons;
                spawner->SpawnTravelingObject(SlowSpeed, engine::Vec3(0.0f), engine::Vec3(0.0f),
                                              {Radius * std::sin(angle), Radius * std::cos(angle), 0},
                                              game::MoneyType::Coin);
            }
        }
        // This frame takes the first work on the new icons out of the timing; it runs without a
        // burst too, so both variants have the same history.
        engine.RunFrame(FrameSeconds);
        // Kept outside the loop because clearing a vector keeps its capacity, so later frames can
        // reuse the memory.
        std::vector<engine::InterfaceDrawItem> drawn;
        for (auto _ : state) {
            engine.RunFrame(FrameSeconds);
            drawn.clear();
            engine::EventSystem::current().CollectDrawList(drawn);  // what a back-end reads each frame
            benchmark::DoNotOptimize(drawn.data());
        }
        // Read after the last timed frame: a burst that shows fewer than 30 icons here did not
        // stay in flight for the whole run.
        state.counters["icons"] = IconsInFlight();
        state.counters["drawn"] = static_cast<double>(drawn.size());
    }
    std::filesystem::remove_all(data);
}

void FrameWithBurst(benchmark::State& state) { LevelFrame(state, true); }
void FrameWithoutBurst(benchmark::State& state) { LevelFrame(state, false); }
BENCHMARK(FrameWithBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithoutBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
