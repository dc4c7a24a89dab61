// Level start for generated buildings of 100, 1,000 and 10,000 parts: the frame that loads the
// level scene built from the model with "Main Scene" on top and runs the start steps, the
// generator's (tabs, thumbnails, hiding, restoring, splitting) before the tray's (counter, report).
// LevelStartFromFile reads the reference building's level file and starts its level, against the
// floor: the same file read and built into plain nodes with world transforms and boxes, its parse
// tree let go once the building is built (as the game's reader lets go of its own);
// ReadLevelFile is its first step alone (the file read and checked into the building model).

#include "bench/FloorRatio.h"
#include "bench/LevelFile.h"
#include "bench/LevelFileSteps.h"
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

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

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
void FloorLevelFile(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmora-level-floor.json";
    bench_support::WriteLevelFile(file, parts);
    bench_support::ManualTimer timer;
    std::size_t boxCount = 0;
    for (auto _ : state) {
        timer.Start();
        // The building stays until the timing stopped, as the game's scene does.
        const bench_support::FloorLevel built = bench_support::ReadAndBuildFloor(file);
        boxCount = built.boxes.size();
        benchmark::DoNotOptimize(built.boxes.data());
        timer.Stop(state);
    }
    std::filesystem::remove(file);
    state.counters["parts"] = static_cast<double>(boxCount);
    bench_support::RecordFloor(state, "level file", timer.perIteration());
}

// The game's level start from the same file: read and checked, its level scene built with the
// interface on top, and the start frame run (thumbnails and tabs included).
void LevelStartFromFile(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-level-file-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / "reference.json";
    bench_support::WriteLevelFile(file, parts);
    bench_support::ManualTimer timer;
    {
        bench_support::LevelStartWorld world(data);
        for (auto _ : state) {
            world.Clear();
            timer.Start();
            world.StartFromFile(file);
            timer.Stop(state);
        }
    }
    std::filesystem::remove_all(data);
    state.counters["parts"] = parts;
    bench_support::ReportAgainstFloor(state, "level file", timer.perIteration());
}

// The first part of the level start alone: the same file read, parsed and checked into the
// building model (no scene), against the same floor.
void ReadLevelFile(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmora-level-read.json";
    bench_support::WriteLevelFile(file, parts);
    bench_support::ManualTimer timer;
    for (auto _ : state) {
        timer.Start();
        game::BuildingLoadResult loaded = game::LoadBuildingModel(file);
        if (!loaded.model) std::abort();
        benchmark::DoNotOptimize(loaded.model->sections.data());
        timer.Stop(state);
    }
    std::filesystem::remove(file);
    state.counters["parts"] = parts;
    bench_support::ReportAgainstFloor(state, "level file", timer.perIteration());
}

BENCHMARK(FloorLevelFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ReadLevelFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(LevelStartFromFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK(LevelStart)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"parts", "restored_half"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
