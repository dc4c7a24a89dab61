// Frames drawn off-screen at 720 x 1280, as the game window draws them (scene, tray copies,
// interface), finished on the GPU each frame: the three-section townhouse as a player first sees
// it and once it is built, and a generated 1,000-part building with all but one part placed.
// Counters: fps, draw calls and cameras of one frame.

#include "app/gl/Gl.h"
#include "app/window/GameWindow.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/BuildingKeys.h"
#include "game/building/BuildingModel.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int GeneratedParts = 1000;
/// Frames before measuring: the level starts and the completion's fade has gone.
constexpr int SettleFrames = 240;

game::MeshRecord Box(engine::Vec3 position, engine::Vec3 scale, engine::Color color) {
    game::MeshRecord mesh;
    mesh.position = position;
    mesh.scale = scale;
    mesh.color = color;
    return mesh;
}

game::BuildingModel GeneratedBuilding() {
    game::BuildingModel model;
    model.name = "Generated";
    model.seed = "generated";
    model.cameraSize = 9;
    model.cameraTarget = {0, 3, 0};
    game::NodeRecord lawn;
    lawn.name = "Lawn";
    lawn.position = {0, -0.05f, 0};
    lawn.meshes.push_back(Box({0, 0, 0}, {14, 0.1f, 12}, {0.66f, 0.79f, 0.54f, 1}));
    model.ground.push_back(lawn);
    const engine::Color walls[] = {{0.95f, 0.89f, 0.76f, 1}, {0.85f, 0.78f, 0.66f, 1}, {0.79f, 0.55f, 0.45f, 1}};
    game::SectionRecord section;
    section.name = "Tower";
    for (int i = 0; i < GeneratedParts; ++i) {
        // Ten by ten bricks a storey, ten storeys, each brick a wall block with a window pane.
        game::PartRecord part;
        part.node.name = "Brick" + std::to_string(i + 1);
        part.node.position = {static_cast<float>(i % 10) * 0.9f - 4.05f, static_cast<float>(i / 100) * 0.6f + 0.3f,
                              static_cast<float>((i / 10) % 10) * 0.9f - 4.05f};
        part.node.meshes.push_back(Box({0, 0, 0}, {0.86f, 0.56f, 0.86f}, walls[i % 3]));
        part.node.meshes.push_back(Box({0, 0.05f, -0.44f}, {0.4f, 0.3f, 0.04f}, {0.62f, 0.72f, 0.78f, 1}));
        game::PartIdRecord identity;
        identity.iD = i + 1;
        identity.direction = game::Direction::N;
        part.id = identity;
        section.parts.push_back(std::move(part));
    }
    model.sections.push_back(std::move(section));
    return model;
}

game::BuildingModel Townhouse() {
    const std::filesystem::path file = game::FindContentFolder() / "buildings" / "townhouse.json";
    game::BuildingLoadResult loaded = game::LoadBuildingModel(file);
    if (!loaded.model) engine::Log::Error(game::FormatProblems(file, loaded.problems));
    return loaded.model.value_or(game::BuildingModel{});
}

/// Opens the model's level in an off-screen window with `placed` of its parts placed already,
/// then draws frames, each finished before the next.
void DrawLevel(benchmark::State& state, const game::BuildingModel& model, int placed) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("velmora-render-bench-" + model.seed);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        engine::Engine engine({.dataDir = data, .clock = std::make_unique<engine::FixedClock>(0)});
        app::GameWindowSettings settings;
        settings.window.offscreen = true;
        settings.fixedDt = FrameSeconds;
        app::GameWindowOpen opened = app::GameWindow::Open(engine, settings);
        if (!opened.window) {
            state.SkipWithError(("no off-screen GL window: " + opened.error).c_str());
            return;
        }
        app::GameWindow& window = *opened.window;
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        std::vector<int32_t> ids;
        for (const game::SectionRecord& section : model.sections)
            for (const game::PartRecord& part : section.parts)
                if (part.id) ids.push_back(part.id->iD);
        ids.resize(std::min(ids.size(), static_cast<std::size_t>(placed)));
        game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts(model.seed), ids);

        game::MainScene::Register();
        game::RegisterLevelScene("Bench", model);
        game::MyEvent::ClearAll();
        engine::SceneManager::LoadScene("Bench");
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
        for (int i = 0; i < SettleFrames; ++i) window.Step();
        glFinish();  // the settling frames are queued, not drawn, until something waits for them

        for (auto _ : state) {
            window.Step();
            glFinish();
        }
        const app::gl::FrameStats& stats = window.renderer().lastFrame();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["cameras"] = stats.cameras;
        state.counters["items"] = stats.items;
        game::MoveObject::ResetShared();
    }
    std::filesystem::remove_all(data);
}

void TownhouseAtStart(benchmark::State& state) { DrawLevel(state, Townhouse(), 0); }
void TownhouseBuilt(benchmark::State& state) { DrawLevel(state, Townhouse(), 1000); }
void GeneratedThousandParts(benchmark::State& state) { DrawLevel(state, GeneratedBuilding(), GeneratedParts - 1); }

BENCHMARK(TownhouseAtStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TownhouseBuilt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GeneratedThousandParts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
