/*
 * Turns a list of sections into a playable level and drives it by touch. Open stores the list,
 * registers the scenes and calls Reopen, which resets the level state and loads both scenes; the
 * registered builder reads the stored list again on a load. Play and DragTo then feed the scripted
 * touch of the GameWorld base and step the world. Open has to come first, since the accessors
 * dereference objects that exist only in a loaded level.
 */
#pragma once
// TrayLevel: a small level built in code for the tray, thumbnail and session tests: a camera
// looking along +z at a generator with one or more sections of box parts, and "Main Scene" on top.
// Parts are placed by dragging through the scripted touch, as a player does.

#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/CameraRotate.h"
#include "game/building/House.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/SharedState.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "tests/game/support/GameWorld.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

// Describes one part. Build copies the fields onto an ObjectID component, except the targets,
// which have to be turned from ids into components first.
struct TrayPart {
    int id = 0;
    game::Direction direction = game::Direction::N;
    bool allDirection = false;
    bool oppositeDirection = false;
    std::vector<game::AnotherDirection> customDir{};
    // Ids of other parts, not indexes. They may name a part of any section, earlier or later in
    // the list.
    std::vector<int> targets{};
    bool defaultLock = false;
    float scale = 0;
};

// The order of the sections counts: the first becomes node "Section1", and the last one alone gets
// the HouseController.
struct TraySection {
    std::vector<TrayPart> parts;
};

class TrayLevel : public GameWorld {
public:
    using GameWorld::GameWorld;

    static constexpr std::string_view LevelName = "Tray Level";

    /// Builds the level; `tutorialDone` stores the first tutorial's key, without which saved progress
    /// is ignored and pinching does nothing.
    void Open(std::vector<TraySection> sectionList, bool tutorialDone = true) {
        // Has to be stored before Reopen, because Build reads it while the scene loads. It stays
        // in the member so that each later visit builds the same level.
        sections = std::move(sectionList);
        engine::Screen::SetSize(1080, 1920);
        if (tutorialDone) engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        // The builder keeps a plain pointer to this object, so the level must not be loaded once
        // the object is gone.
        engine::SceneManager::Register(std::string(LevelName), [this](engine::Scene& scene) { Build(scene); });
        game::MainScene::Register();
        Reopen();
    }
    /// Loads the level again, as a second visit does.
    void Reopen() {
        // Clears the state of the running level before the new one is built. Stored progress
        // survives this, which is what lets a second visit start at a later tab.
        game::ResetLevelState();
        engine::SceneManager::LoadScene(std::string(LevelName));
        // Additive, so that the main scene joins the level just loaded; a plain load would replace
        // it.
        engine::SceneManager::LoadScene(std::string(game::MainScene::Name), engine::LoadMode::Additive);
        Step(2);
    }

    game::Inventory& tray() { return *engine::SceneManager::FindAny<game::Inventory>(); }
    game::HouseGenerator& generator() { return *game::HouseGenerator::Instance(); }
    // Looks through the thumbnails of all sections and gives the first with this id, or null when
    // the part has none. Thumbnails without an ObjectID are passed over.
    game::MoveObject* Thumbnail(int id) {
        for (game::MoveObject* m : AllThumbnails())
            if (m->objectId && m->objectId->iD == id) return m;
        return nullptr;
    }
    std::vector<game::MoveObject*> AllThumbnails() {
        std::vector<game::MoveObject*> found;
        // A list's node may be gone, so an empty handle is skipped rather than followed.
        for (const engine::Handle<engine::Node>& list : tray().parents)
            if (list)
                for (game::MoveObject* m : list->GetComponentsInChildren<game::MoveObject>(true)) found.push_back(m);
        return found;
    }
    /// Plays a script text through the game's commands until it has run.
    void Play(const std::string& text) {
        // ASSERT macros return from this function only. A test that calls Play carries on after a
        // failure here unless it checks for one itself.
        auto error = Touch().Append(text, "test", game::PlayCommands());
        ASSERT_FALSE(error) << *error;
        // The cap turns a script that never ends into a failed assertion instead of a hanging
        // test.
        for (int i = 0; i < 20000 && !Touch().finished(); ++i) Step();
        ASSERT_TRUE(Touch().finished());
    }
    /// Presses the part's thumbnail and drags it to a screen point, releasing there.
    void DragTo(int id, engine::Vec2 to) {
        const auto from = game::ThumbnailPoint(id);
        ASSERT_TRUE(from) << "part " << id << " has no thumbnail";
        // The drag goes through a point 80 further along y before it heads for the target: from
        // (200, 300) it passes (200, 380).
        Touch().Press(0, *from).MoveTo(0, *from + engine::Vec2(0, 80), 3).MoveTo(0, to, 10).Release(0);
        // Advances a fixed time and, unlike Play, does not check that the touch script has
        // finished.
        StepSeconds(0.9);
    }
    engine::Vec2 Spot(int id) { return game::SpotPoint(id).value(); }

    std::vector<TraySection> sections;

private:
    void Build(engine::Scene& scene) {
        engine::Node& eye = scene.CreateNode("Main Camera");
        eye.tag = std::string(engine::Camera::MainCameraTag);
        eye.localPosition = {0, 1, -20};
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 6;
        engine::Node& pivot = scene.CreateNode("CameraPivot");
        pivot.AddComponent<game::CameraRotate>().target = &pivot;

        engine::Node& building = scene.CreateNode("Building");
        auto& house = building.AddComponent<game::House>();
        engine::Node& generatorNode = building.CreateChild("HouseGenerator");
        auto& generatorComponent = generatorNode.AddComponent<game::HouseGenerator>();
        generatorComponent.house = &house;
        generatorComponent.seed = "tray-level";
        const auto material = engine::Material::Create(engine::Shader::Lit, "Part");
        // Pairs each component with its description for the second pass below. The pointers into
        // sections stay valid because Build does not change that list.
        std::vector<std::pair<game::ObjectID*, const TrayPart*>> made;
        for (std::size_t s = 0; s < sections.size(); ++s) {
            engine::Node& root = generatorNode.CreateChild("Section" + std::to_string(s + 1));
            // With two sections this holds at s = 1, so only "Section2" gets the controller.
            if (s + 1 == sections.size()) root.AddComponent<game::HouseController>().hasEvent = true;
            house.parts.push_back({&root, 1.0f});
            // Starts again for each section: the parts stand at x = -2, -0.5, 1 and so on, and the
            // first parts of two sections share a place.
            float x = -2;
            for (const TrayPart& part : sections[s].parts) {
                engine::Node& n = root.CreateChild("Part" + std::to_string(part.id));
                n.localPosition = {x, 0.5f, 0};
                x += 1.5f;
                auto& renderer = n.AddComponent<engine::MeshRenderer>();
                renderer.mesh = engine::Mesh::Box();
                renderer.SetSharedMaterial(material);
                auto& identity = n.AddComponent<game::ObjectID>();
                identity.iD = part.id;
                identity.direction = part.direction;
                identity.allDirection = part.allDirection;
                identity.oppositeDirection = part.oppositeDirection;
                identity.customDir = part.customDir;
                identity.defaultLock = part.defaultLock;
                identity.scale = part.scale;
                made.emplace_back(&identity, &part);
            }
        }
        // Runs after all parts exist, so a part can target one built later: part 1 with target 3
        // finds part 3 in the second section. An id that matches nothing adds no link.
        for (auto& [identity, part] : made)
            for (int target : part->targets)
                for (auto& [other, otherPart] : made)
                    if (otherPart->id == target) identity->targets.emplace_back(other);
    }
};

}  // namespace testing_support
