#include "game/levels/LoadPreviewMap.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "tests/game/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The stored choice of the building behind the menu, as the menu reads it: only a building of the
// catalogue is loaded, on top of the menu, and becomes the active scene.
TEST(LoadPreviewMapTest, AStoredChoiceNamesABuildingOfTheCatalogueOrTheDefaultIsShown) {
    struct Row {
        std::string stored;
        std::string scene;  // loaded behind the menu; empty for none
    };
    const Row rows[] = {
        {"", "Cottage"},
        {R"({"link":"Townhouse","isLocal":true})", "Townhouse"},
        {R"({"link":"Menu","isLocal":true})", "Cottage"},  // not a building: the default
        {R"({"link":"Loading","isLocal":true})", "Cottage"},
        {"{not json", "Cottage"},
        {R"({"link":3,"isLocal":true})", "Cottage"},
        {R"(["Townhouse"])", "Cottage"},
        {R"({"link":"Worlds/fort","isLocal":false})", ""},  // a download, not there yet
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        testing_support::GameWorld world;
        int menus = 0;
        engine::SceneManager::Register("Menu", [&menus](engine::Scene&) { ++menus; });
        for (const char* name : {"Cottage", "Townhouse", "Loading"})
            engine::SceneManager::Register(name, [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Menu");
        world.Step();
        if (!row.stored.empty()) engine::Prefs::SetString(game::SetPersonalizationPrefKey::Personalization, row.stored);
        engine::Node& node = engine::Node::Create("LoadPreviewMap");
        node.SetActive(false);
        auto& preview = node.AddComponent<game::LoadPreviewMap>();
        preview.defaultLevel.world.scene = "Cottage";
        preview.buildingScenes = {"Cottage", "Townhouse"};
        node.SetActive(true);
        world.Step(5);
        std::vector<std::string> loaded;
        for (std::size_t i = 0; i < engine::SceneManager::sceneCount(); ++i)
            loaded.push_back(engine::SceneManager::GetSceneAt(i).name);
        EXPECT_EQ(menus, 1);
        if (row.scene.empty()) {
            EXPECT_THAT(loaded, testing::ElementsAre("Menu"));
            continue;
        }
        EXPECT_THAT(loaded, testing::ElementsAre("Menu", row.scene));
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, row.scene);
        EXPECT_TRUE(game::LevelManager::Instance()->isPreview);
    }
}

}  // namespace
