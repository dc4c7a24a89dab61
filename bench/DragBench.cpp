// One frame while a part is dragged over a 1,000-part building: the thumbnail follows the finger,
// its hover ray is cast against every spot, and the tray, tabs and turning controls run their
// frame as in play.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/BuildingModel.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int Sections = 4;
constexpr int PartsPerSection = 250;
constexpr double FrameSeconds = 1.0 / 60.0;

game::BuildingModel GeneratedBuilding() {
    game::BuildingModel model;
    model.name = "generated";
    model.seed = "generated";
    int id = 1;
    for (int s = 0; s < Sections; ++s) {
        game::SectionSpec section;
        section.name = "Section" + std::to_string(s + 1);
        for (int i = 0; i < PartsPerSection; ++i, ++id) {
            game::PartSpec part;
            part.node.name = "Part" + std::to_string(id);
            part.node.position = {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 0.4f,
                                  static_cast<float>(s) * 0.5f};
            game::MeshSpec mesh;
            mesh.scale = {0.9f, 0.35f, 0.4f};
            part.node.meshes.push_back(mesh);
            game::PartIdSpec identity;
            identity.iD = id;
            identity.direction = game::Direction::N;
            part.id = identity;
            section.parts.push_back(std::move(part));
        }
        model.sections.push_back(std::move(section));
    }
    return model;
}

void DragFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-drag-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        engine::Engine engine({.dataDir = data, .clock = std::make_unique<engine::FixedClock>(0)});
        engine::Screen::SetSize(1080, 1920);
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        game::MainScene::Register();
        game::RegisterLevelScene("Generated", GeneratedBuilding());
        game::MyEvent::ClearAll();
        engine::SceneManager::LoadScene("Generated");
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
        for (int i = 0; i < 3; ++i) engine.RunFrame(FrameSeconds);

        // Lift part 1 out of the tray and keep it over the building.
        const engine::Vec2 from = game::ThumbnailPoint(1).value_or(engine::Vec2(120, 160));
        engine.input().PressTouch(0, from);
        engine.RunFrame(FrameSeconds);
        engine::Vec2 finger = from + engine::Vec2(0, 300);
        engine.input().MoveTouch(0, finger);
        engine.RunFrame(FrameSeconds);
        float step = 2.0f;
        for (auto _ : state) {
            finger.x += step;
            if (finger.x > 900 || finger.x < 180) step = -step;
            finger.y = 1000;
            engine.input().MoveTouch(0, finger);
            engine.RunFrame(FrameSeconds);
        }
        state.counters["dragging"] = game::MoveObject::alreadyItem ? 1 : 0;
        engine.input().ReleaseTouch(0, finger);
        engine.RunFrame(FrameSeconds);
        game::MoveObject::ResetShared();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(DragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
