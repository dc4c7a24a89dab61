// Level start for generated buildings of 100, 1,000 and 10,000 parts: the frame that loads the
// level scene built from the model with "Main Scene" on top and runs the start steps, the
// generator's (tabs, thumbnails, hiding, restoring, splitting) before the tray's (counter, report).

#include "bench/SyntheticBuilding.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

void LevelStart(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const bool restoreHalf = state.range(1) != 0;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-level-start-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        engine::Engine engine({.dataDir = data, .clock = std::make_unique<engine::FixedClock>(0)});
        engine::Screen::SetSize(1080, 1920);
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        game::MainScene::Register();
        const game::BuildingModel model = bench_support::SyntheticBuilding(parts);
        game::RegisterLevelScene("Generated", model);
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        if (restoreHalf) {
            std::vector<int32_t> placed;
            for (int id = 1; id <= parts; id += 2) placed.push_back(id);
            game::SaveSystem::Save(model.seed, placed);
        }
        std::size_t thumbnails = 0;
        for (auto _ : state) {
            state.PauseTiming();
            engine::SceneManager::LoadScene("Empty");
            engine.RunFrame(FrameSeconds);
            game::MyEvent::ClearAll();
            game::MoveObject::ResetShared();
            engine::SceneManager::LoadScene("Generated");
            engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
            state.ResumeTiming();
            engine.RunFrame(FrameSeconds);  // integration, creation steps, start steps, first frame
            state.PauseTiming();
            thumbnails = 0;
            if (const game::Inventory* tray = engine::SceneManager::FindAny<game::Inventory>())
                for (const auto& list : tray->parents)
                    if (list) thumbnails += list->GetComponentsInChildren<game::MoveObject>(true).size();
            state.ResumeTiming();
        }
        state.counters["parts"] = parts;
        state.counters["thumbnails"] = static_cast<double>(thumbnails);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(LevelStart)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"parts", "restored_half"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
