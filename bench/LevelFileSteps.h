#pragma once
// The two sides of the level-start comparison, shared by the timed benchmark and the instruction
// count: the floor reads the reference level file and builds plain nodes with world transforms and
// boxes, letting go of its parse tree as the game's reader does; the game reads and checks the same
// file, builds its level scene with the interface on top and runs the start frame.

#include "engine/core/Clock.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bench_support {

struct FloorNode {
    std::string name;
    glm::mat4 local{1.0f};
    glm::mat4 world{1.0f};
    std::vector<std::unique_ptr<FloorNode>> children;
};

struct FloorBox {
    FloorNode* node;
    glm::vec3 half;
};

struct FloorLevel {
    std::unique_ptr<FloorNode> root;
    std::vector<FloorBox> boxes;
};

namespace detail {
inline glm::vec3 Vec(const nlohmann::json& values) {
    return {values[0].get<float>(), values[1].get<float>(), values[2].get<float>()};
}

inline void UpdateWorld(FloorNode& node, const glm::mat4& parent) {
    node.world = parent * node.local;
    for (auto& child : node.children) UpdateWorld(*child, node.world);
}
}  // namespace detail

/// The plain reader: the parse tree goes when the building is built, as any reader's would.
inline FloorLevel ReadAndBuildFloor(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json level = nlohmann::json::parse(text.str());
    FloorLevel built;
    built.root = std::make_unique<FloorNode>();
    FloorNode& root = *built.root;
    root.name = level["name"].get<std::string>();
    root.local = glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 1, 0));
    for (const auto& section : level["sections"]) {
        auto& sectionNode = root.children.emplace_back(std::make_unique<FloorNode>());
        sectionNode->name = section["name"].get<std::string>();
        for (const auto& part : section["parts"]) {
            auto& partNode = sectionNode->children.emplace_back(std::make_unique<FloorNode>());
            partNode->name = part["name"].get<std::string>();
            partNode->local = glm::rotate(glm::translate(glm::mat4(1.0f), detail::Vec(part["position"])),
                                          glm::radians(part["rotation"][1].get<float>()), glm::vec3(0, 1, 0));
            built.boxes.push_back({partNode.get(), 0.5f * detail::Vec(part["meshes"][0]["scale"])});
        }
    }
    detail::UpdateWorld(root, glm::mat4(1.0f));
    return built;
}

/// An engine for level starts in a data folder of its own, with the first tutorial seen (so saved
/// parts are restored) and an empty scene to go back to between starts.
class LevelStartWorld {
public:
    explicit LevelStartWorld(const std::filesystem::path& dataDir)
        : engine({.dataDir = dataDir, .clock = std::make_unique<engine::FixedClock>(0)}) {
        engine::Screen::SetSize(1080, 1920);
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        game::MainScene::Register();
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    }

    /// Back to the empty scene, the last level gone with everything it shared.
    void Clear() {
        engine::SceneManager::LoadScene("Empty");
        engine.RunFrame(FrameSeconds);
        game::MyEvent::ClearAll();
        game::MoveObject::ResetShared();
    }

    /// The game's level start from the file: read and checked, the level scene built with the
    /// interface on top, and the start frame run (tabs, cards, restoring).
    void StartFromFile(const std::filesystem::path& file) {
        game::BuildingLoadResult loaded = game::LoadBuildingModel(file);
        if (!loaded.model) std::abort();
        game::RegisterLevelScene("FromFile", std::move(*loaded.model));
        engine::SceneManager::LoadScene("FromFile");
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
        engine.RunFrame(FrameSeconds);
    }

    static constexpr double FrameSeconds = 1.0 / 60.0;
    engine::Engine engine;
};

}  // namespace bench_support
