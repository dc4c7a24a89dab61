#include "game/scenes/CatalogueScenes.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/building/BuildingModel.h"
#include "game/capture/PictureShelf.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/scenes/TutorialScene.h"

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <system_error>

namespace game {

namespace {

constexpr std::string_view ContentSetting = "VELMORA_CONTENT_DIR";
constexpr std::string_view CatalogueFile = "catalogue.json";
constexpr std::string_view BuildingsFolder = "buildings";

bool HoldsCatalogue(const std::filesystem::path& folder) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(folder / CatalogueFile, ignored);
}

/// A building file is named by its bare file name inside the buildings folder.
bool IsPlainFileName(const std::string& name) {
    const std::filesystem::path p(name);
    return !name.empty() && p.filename() == p && name != "." && name != "..";
}

/// The tutorial world's level scene: the building, and the guided first tutorial over it.
void RegisterTutorialScene(const std::string& sceneName, BuildingModel model) {
    engine::SceneManager::Register(
        sceneName, [shared = std::make_shared<const BuildingModel>(std::move(model))](engine::Scene& scene) {
            BuildLevelScene(scene, shared);
            BuildFirstTutorial(scene);
        });
}

}  // namespace

std::filesystem::path FindContentFolder() {
    if (const char* setting = std::getenv(std::string(ContentSetting).c_str()); setting && *setting)
        return std::filesystem::path(setting);
    std::error_code failed;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
    if (failed) return {};
    for (; !folder.empty(); folder = folder.parent_path()) {
        if (HoldsCatalogue(folder / "content")) return folder / "content";
        if (folder == folder.root_path()) break;
    }
    return {};
}

namespace {

/// A downloaded world's level scene is built from its model in the data folder, checked again as
/// it is read, since the file may have changed since it came.
bool RegisterDownloadedScene(const std::string& key, const std::filesystem::path& file) {
    BuildingLoadResult building = LoadBuildingModel(file);
    if (!building.model) {
        engine::Log::Error(FormatProblems(file, building.problems));
        return false;
    }
    RegisterLevelScene(key, std::move(*building.model));
    return true;
}

}  // namespace

CatalogueScenesResult RegisterCatalogueScenes(const std::filesystem::path& contentFolder) {
    CatalogueScenesResult result;
    PictureShelf::SetFolder(contentFolder);  // the catalogue's pictures of the buildings
    LevelManager::SetDownloadedSceneRegistrar(&RegisterDownloadedScene);
    CatalogueLoadResult catalogue = LoadCatalogue(contentFolder / CatalogueFile);
    result.problems = std::move(catalogue.problems);
    for (const World& world : catalogue.worlds) {
        if (world.scene.empty() || world.building.empty()) continue;  // not a building of ours
        if (!IsPlainFileName(world.building)) {
            result.problems.push_back(fmt::format("{0}: world \"{1}\": building \"{2}\" must be a file name in {3}/",
                                                  (contentFolder / CatalogueFile).string(), world.iD, world.building,
                                                  BuildingsFolder));
            continue;
        }
        const std::filesystem::path file = contentFolder / BuildingsFolder / world.building;
        BuildingLoadResult building = LoadBuildingModel(file);
        if (!building.model) {
            result.problems.push_back(FormatProblems(file, building.problems));
            continue;
        }
        if (world.iD == catalogue.catalogue.bigMap.world.iD) result.bigMapPieces = BigMapPieces(*building.model);
        if (world.iD == TutorialWorldId) {
            RegisterTutorialScene(world.scene, std::move(*building.model));
            continue;
        }
        RegisterLevelScene(world.scene, std::move(*building.model));
    }
    result.worlds = std::move(catalogue.worlds);
    result.catalogue = std::move(catalogue.catalogue);
    return result;
}

CatalogueScenesResult RegisterGameScenes(const std::filesystem::path& contentFolder) {
    CatalogueScenesResult result = RegisterCatalogueScenes(contentFolder);
    MainScene::Register(result.catalogue.preview);
    StartupScene::Register(result.catalogue.tutorial);
    // The menu's rewards and shop: a balance file with a problem leaves those pages empty and the
    // rest of the game playable; each problem is reported with its JSON path.
    std::vector<JsonProblem> balanceProblems;
    std::optional<MenuRewardsBalance> rewards = MenuRewardsBalance::Load(contentFolder, balanceProblems);
    for (const JsonProblem& problem : balanceProblems)
        engine::Log::Error(fmt::format("{0}: {1}: {2}", MenuRewardsBalance::FileName, problem.path, problem.message));
    MenuScene::Register(result.catalogue, std::move(rewards), result.bigMapPieces);
    return result;
}

}  // namespace game
