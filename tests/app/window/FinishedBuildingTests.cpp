// Every authored building drawn off-screen once it is finished: right after its last part lands
// and when it is opened again from the menu, each of its sections shows in the finished model.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/building/BuildingKeys.h"
#include "game/building/House.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/core/SceneSingleton.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/World.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "tests/app/window/GlTestWorld.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace app_test {
namespace {

/// The worlds whose level scene is built into the game, one test each so that every building
/// has the whole time of a test to itself.
std::vector<std::string> BuiltInWorldIds() {
    std::vector<std::string> ids;
    for (const game::World& w : game::LoadCatalogue(game::FindContentFolder() / "catalogue.json").worlds)
        if (!w.scene.empty() && !w.building.empty()) ids.push_back(w.iD);
    return ids;
}

class FinishedBuildingTest : public GlTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        game::MyEvent::Reset();
        game::SceneSingletons::ResetAll();
        GlTest::SetUp();
        if (!window) return;
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Draw();
        game::MainScene::Register();
        const game::CatalogueScenesResult catalogue = game::RegisterCatalogueScenes(game::FindContentFolder());
        ASSERT_THAT(catalogue.problems, testing::IsEmpty());
        worlds = catalogue.worlds;
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    }
    void TearDown() override {
        game::MoveObject::ResetShared();
        game::MyEvent::Reset();
        game::SceneSingletons::ResetAll();
    }

    /// Opens the world from the menu and lets the level start and settle.
    void Visit(const game::World& level) {
        game::LevelManager::Instance()->OpenScene(level, true);
        for (int i = 0; i < 20 && !Started(); ++i) Draw();
        ASSERT_TRUE(Started());
        Draw(40);  // the thumbnails settled in their cards
    }
    static bool Started() {
        const auto* tray = engine::SceneManager::FindAny<game::Inventory>();
        return tray != nullptr && tray->hasStarted();
    }
    void Play(const std::string& text) {
        engine::ScriptedInput& script = world.Touch();
        ASSERT_FALSE(script.Append(text, "finish.txt", game::PlayCommands()).has_value());
        for (int i = 0; i < 3000 && !script.finished(); ++i) Draw();
        ASSERT_TRUE(script.finished());
    }

    /// Every section of the finished model that is shown changes the picture when it is hidden,
    /// and nothing of the model being assembled is left drawn beside it.
    void ExpectEverySectionDrawn(const game::World& level) {
        const game::House* house = engine::SceneManager::FindAny<game::House>();
        ASSERT_NE(house, nullptr);
        const engine::Node* built = house->built.Get();
        const engine::Node* demo = house->demoBuilt.Get();
        const engine::Node* shown = built && built->activeInHierarchy() ? built : demo;
        ASSERT_TRUE(shown != nullptr && shown->activeInHierarchy()) << "a finished model is shown";
        for (const game::HousePart& section : house->parts) {
            SCOPED_TRACE(section.part->name);
            EXPECT_FALSE(section.part->activeInHierarchy()) << "the section being assembled is gone";
            engine::Node* finished = const_cast<engine::Node*>(shown)->FindChild(section.part->name);
            ASSERT_NE(finished, nullptr);
            Draw();
            const engine::Bitmap with = Screen();
            finished->SetActive(false);
            Draw();
            const engine::Bitmap without = Screen();
            finished->SetActive(true);
            int changed = 0;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    if (Distance(with.At(x, y), without.At(x, y)) > 30) ++changed;
            EXPECT_GT(changed, 1500) << level.iD << ": the finished section is on the screen";
        }
    }

    std::string LogTail() {
        std::string text;
        const auto& lines = world.log().lines();
        for (std::size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
            text += lines[i].text + "\n";
        return text;
    }

    std::vector<game::World> worlds;
};

TEST_P(FinishedBuildingTest, EverySectionShowsOnceTheLastPartLandsAndWhenReopened) {
    const game::World* found = game::FindWorld(worlds, GetParam());
    ASSERT_NE(found, nullptr);
    const game::World& level = *found;
    Visit(level);
    const std::vector<int> ids = game::ReadPlayState().ids;
    ASSERT_FALSE(ids.empty());
    game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts(level.iD),
                           std::vector<int32_t>(ids.begin(), ids.end() - 1));
    Visit(level);
    Play("drag-part " + std::to_string(ids.back()) + "\nwait 3\n");
    ASSERT_TRUE(game::ReadPlayState().complete) << game::ToJson(game::ReadPlayState()) << LogTail();
    ExpectEverySectionDrawn(level);

    Visit(level);
    ASSERT_TRUE(game::ReadPlayState().complete) << "opened complete";
    Draw(30);
    ExpectEverySectionDrawn(level);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FinishedBuildingTest, testing::ValuesIn(BuiltInWorldIds()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace app_test
