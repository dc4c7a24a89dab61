#pragma once
// BuildingLevel: a level built from a building model (written in the test or loaded from
// content/) through the game's own level scene builder, with "Main Scene" on top, opened through
// the level manager when a world is given. Parts are placed by the game's script commands.

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/BuildingModel.h"
#include "game/building/House.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"
#include "tests/game/support/GameWorld.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

inline game::MeshRecord Mesh(float edge) {
    game::MeshRecord mesh;
    mesh.scale = engine::Vec3(edge);
    mesh.color = {0.8f, 0.5f, 0.3f, 1.0f};
    return mesh;
}

inline game::NodeRecord Piece(std::string name, float edge, std::string tag = "Untagged") {
    game::NodeRecord piece;
    piece.name = std::move(name);
    piece.tag = std::move(tag);
    piece.meshes.push_back(Mesh(edge));
    return piece;
}

/// A box part of a model; direction None lets the generator draw its facing.
inline game::PartRecord BoxPart(int id, game::Direction direction = game::Direction::None,
                                std::vector<int> targets = {}) {
    game::PartRecord part;
    part.node.name = "Part" + std::to_string(id);
    part.node.position = engine::Vec3(0.6f * static_cast<float>(id % 5), 0.5f, 0.0f);
    part.node.meshes.push_back(Mesh(0.5f));
    game::PartIdRecord identity;
    identity.iD = id;
    identity.direction = direction;
    identity.targets = std::move(targets);
    part.id = identity;
    return part;
}

inline game::SectionRecord Section(std::string name, std::vector<game::PartRecord> parts, float size = 1) {
    game::SectionRecord section;
    section.name = std::move(name);
    section.size = size;
    section.parts = std::move(parts);
    return section;
}

inline game::BuildingModel Model(std::vector<game::SectionRecord> sections, std::string seed = "test-seed") {
    game::BuildingModel model;
    model.name = "Test";
    model.seed = std::move(seed);
    model.sections = std::move(sections);
    return model;
}

inline game::World LevelWorld(std::string iD = "test_world") {
    game::World world;
    world.iD = std::move(iD);
    world.scene = "Test Level";
    world.levelString = "7";
    world.nameOfWorld = "Test World";
    world.reward = 120;
    world.info = "A test building.";
    return world;
}

class BuildingLevel : public GameWorld {
public:
    BuildingLevel() {
        engine::Screen::SetSize(720, 1280);
        game::MainScene::Register();
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Step();
    }

    /// Plays as if the first tutorial were done (saved progress is restored only then).
    void FinishTutorial() { engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1); }

    /// Opens the model as the world's level through the level manager.
    void Open(const game::BuildingModel& model, const game::World& world = LevelWorld(), bool fromMenu = true) {
        game::RegisterLevelScene(world.scene, model);
        game::LevelManager::Instance()->OpenScene(world, fromMenu);
        Step(2);
    }

    game::HouseGenerator& generator() { return *game::HouseGenerator::Instance(); }
    game::Inventory& tray() { return *engine::SceneManager::FindAny<game::Inventory>(); }
    game::House& house() { return *engine::SceneManager::FindAny<game::House>(); }

    game::MoveObject* Thumbnail(int id) {
        for (const engine::Handle<engine::Node>& list : tray().parents)
            if (list)
                for (game::MoveObject* m : list->GetComponentsInChildren<game::MoveObject>(true))
                    if (m->objectId && m->objectId->iD == id && !m->wasPut) return m;
        return nullptr;
    }
    /// The facing a thumbnail's copy shows, in whole degrees [0, 360); nullopt without a thumbnail.
    std::optional<int> Facing(int id) {
        const game::MoveObject* thumbnail = Thumbnail(id);
        if (thumbnail == nullptr || !thumbnail->target) return std::nullopt;
        return static_cast<int>(std::lround(thumbnail->target->eulerAngles().y)) % 360;
    }
    std::map<int, int> Facings() {
        std::map<int, int> facings;
        for (const engine::Handle<game::ObjectID>& id : generator().ids)
            if (id)
                if (auto f = Facing(id->iD)) facings[id->iD] = *f;
        return facings;
    }
    game::ObjectID* Spot(int id) {
        for (const engine::Handle<game::ObjectID>& identity : generator().ids)
            if (identity && identity->iD == id) return identity.Get();
        return nullptr;
    }
    /// Plays script lines through the game's commands until they have run.
    void Play(const std::string& text) {
        auto error = Touch().Append(text, "test", game::PlayCommands());
        ASSERT_FALSE(error) << *error;
        for (int i = 0; i < 40000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
    }
};

}  // namespace testing_support
