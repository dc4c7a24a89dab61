#pragma once
// Synthetic buildings for the benchmarks: `parts` box parts spread over a few sections, in rows,
// with drawn facings, a prerequisite chain in every row and a placeholder for every tenth part.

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
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace bench_support {

inline game::BuildingModel SyntheticBuilding(int parts, int sections = 4) {
    game::BuildingModel model;
    model.name = "synthetic";
    model.seed = "synthetic-" + std::to_string(parts);
    const int perSection = std::max(1, (parts + sections - 1) / sections);
    int id = 1;
    for (int s = 0; s < sections && id <= parts; ++s) {
        game::SectionRecord section;
        section.name = "Section" + std::to_string(s + 1);
        game::NodeRecord base;
        base.name = "Base" + std::to_string(s + 1);
        base.tag = "Assembly";
        game::MeshRecord slab;
        slab.scale = {10.0f, 0.2f, 10.0f};
        base.meshes.push_back(slab);
        section.scenery.push_back(base);
        for (int i = 0; i < perSection && id <= parts; ++i, ++id) {
            game::PartRecord part;
            part.node.name = "Part" + std::to_string(id);
            part.node.position = {static_cast<float>(i % 10) - 4.5f, 0.3f + static_cast<float>(i / 10) * 0.4f,
                                  static_cast<float>(i % 7) * 0.3f};
            game::MeshRecord brick;
            brick.scale = {0.9f, 0.35f, 0.4f};
            brick.color = {0.8f, 0.45f, 0.3f, 1.0f};
            part.node.meshes.push_back(brick);
            game::PartIdRecord identity;
            identity.iD = id;
            identity.direction = (id % 3 == 0) ? game::Direction::N : game::Direction::None;
            if (i % 10 != 9 && id < parts) identity.targets.push_back(id + 1);  // each row builds left to right
            part.id = identity;
            if (id % 10 == 1) {
                game::NodeRecord mask;
                mask.name = "Spot" + std::to_string(id);
                mask.position = part.node.position;
                game::MeshRecord outline = brick;
                outline.color = {0.77f, 0.79f, 0.83f, 1.0f};
                mask.meshes.push_back(outline);
                part.masks.push_back(mask);
            }
            section.parts.push_back(std::move(part));
        }
        model.sections.push_back(std::move(section));
    }
    return model;
}

/// A level in play, headless, as the player sees it after it started: the level scene built from
/// the model (parts, spots, colliders, renderers) with "Main Scene" (the tray) on top, in an
/// engine of its own with a fresh data folder and a phone-sized screen.
class PlayedLevel {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    explicit PlayedLevel(const game::BuildingModel& model, const std::string& folder = "velmora-level-bench")
        : data(std::filesystem::temp_directory_path() / folder) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engineHere = std::make_unique<engine::Engine>(
            engine::EngineOptions{.dataDir = data, .clock = std::make_unique<engine::FixedClock>(0)});
        engine::Screen::SetSize(1080, 1920);
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        game::MainScene::Register();
        game::RegisterLevelScene("Generated", model);
        game::MyEvent::ClearAll();
        engine::SceneManager::LoadScene("Generated");
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
        for (int i = 0; i < 3; ++i) Frame();
    }
    ~PlayedLevel() {
        game::MoveObject::ResetShared();
        engineHere.reset();
        std::filesystem::remove_all(data);
    }
    PlayedLevel(const PlayedLevel&) = delete;
    PlayedLevel& operator=(const PlayedLevel&) = delete;

    engine::Engine& engine() { return *engineHere; }
    void Frame() { engineHere->RunFrame(FrameSeconds); }

private:
    std::filesystem::path data;
    std::unique_ptr<engine::Engine> engineHere;
};

}  // namespace bench_support
