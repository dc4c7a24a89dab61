#pragma once
// The level scene of a building: built from its model, the way a scene file would be. It holds the
// building record and the generator with the sections and parts, the main section's turning
// control, the camera rig with the orbit pivot, the lights and the effect pool.

#include "engine/core/Handle.h"
#include "game/building/BuildingModel.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Camera;
class Node;
class Scene;
}  // namespace engine

namespace game {

class CameraRotate;
class House;
class HouseController;
class HouseGenerator;

struct LevelSceneNames {
    static constexpr std::string_view Building = "Building";
    static constexpr std::string_view Generator = "HouseGenerator";
    static constexpr std::string_view Built = "Built";
    static constexpr std::string_view DemoBuilt = "DemoBuilt";
    static constexpr std::string_view Ground = "Ground";
    static constexpr std::string_view Placeholders = "Placeholders";
    static constexpr std::string_view CameraPivot = "CameraPivot";  // carries the orbit camera
    static constexpr std::string_view MainCamera = "Main Camera";   // the rig that pans and zooms
    static constexpr std::string_view KeyLight = "Key Light";
    static constexpr std::string_view FillLight = "Fill Light";
    static constexpr std::string_view HouseLights = "LightManger";
    static constexpr std::string_view HouseLight = "House Light";  // the lit building's warm light
    static constexpr std::string_view Pool = "ObjectPool";
    static constexpr std::string_view VfxBuild = "VfxBuild";
};

/// What the builder made, for callers that wire more onto the scene.
struct LevelSceneParts {
    engine::Handle<House> house;
    engine::Handle<HouseGenerator> generator;
    engine::Handle<HouseController> mainController;
    engine::Handle<engine::Node> cameraPivot;
    engine::Handle<CameraRotate> cameraRotate;
    engine::Handle<engine::Camera> camera;
};

/// How a building looks in its pictures: still to be built (its fixed pieces in their colours, every
/// part pale and unlit, as a drawing of what the player will put together) or finished and lit.
enum class BuildingLook { Unfinished, Finished };

/// The building's meshes in that look, as plain nodes (no game components) under a new child of
/// `parent` named after the model; the sections stand where the level scene puts them.
engine::Node& BuildBuildingLook(engine::Node& parent, const BuildingModel& model, BuildingLook look);

/// Builds the level scene of a model into `scene` (a scene being loaded). The scene keeps the
/// model: its finished models are built from it when the building is complete.
LevelSceneParts BuildLevelScene(engine::Scene& scene, std::shared_ptr<const BuildingModel> model);
/// Registers a scene of that name that builds the model each time it is loaded.
void RegisterLevelScene(const std::string& sceneName, BuildingModel model);

}  // namespace game
