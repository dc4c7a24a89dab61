/*
 * Tests the menu's picture of a big map, whose child nodes are the pieces and show only if their
 * names are in the saved list. The display reads that list when it wakes, so a test must write the
 * save before it builds the map. A tap first swells the map, then hands its world to the
 * LevelManager, which loads the level scene. The last test stands apart: it checks the plain
 * function that turns a building model into flat pieces, with no scene at all.
 */
#include "game/levels/DisplayWorld.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/building/BuildingKeys.h"
#include "game/building/BuildingModel.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelManager.h"
#include "tests/game/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

constexpr const char* MapId = "harbour";

/// The menu with a big map of three pieces; its level scene is "Harbour".
class DisplayWorldTest : public testing::Test {
protected:
    DisplayWorldTest() {
        for (const char* name : {"Menu", "Main Scene"}) engine::SceneManager::Register(name, [](engine::Scene&) {});
        engine::SceneManager::Register("Harbour", [this](engine::Scene&) { ++harbourLoads; });
        engine::SceneManager::LoadScene("Menu");
        world.Step();
    }
    game::DisplayWorld& Build() {
        engine::Node& map = engine::Node::Create("Map");
        // The map stays inactive while its id, scene and label are filled in. Activating it last
        // means the component wakes with the id it needs to find the save.
        map.SetActive(false);
        for (const char* piece : {"Quay", "Pier", "Lighthouse"}) map.CreateChild(piece);
        engine::Node& label = engine::Node::Create("Progress");
        auto& display = map.AddComponent<game::DisplayWorld>();
        display.level.world.iD = MapId;
        display.level.world.scene = "Harbour";
        display.progressLabel = &label.AddComponent<engine::Text>();
        map.SetActive(true);
        world.Step();
        return display;
    }
    // Names come out in child order, not in the order saved: a list of Lighthouse, Quay is
    // reported as Quay, Lighthouse.
    static std::vector<std::string> Shown(const game::DisplayWorld& display) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < display.node().childCount(); ++i)
            if (display.node().GetChild(i).activeSelf()) names.push_back(display.node().GetChild(i).name);
        return names;
    }

    testing_support::GameWorld world;
    int harbourLoads = 0;
};

TEST_F(DisplayWorldTest, OnlyTheBuiltPiecesShow) {
    struct Row {
        const char* what;
        std::optional<std::vector<std::string>> saved;
        std::vector<std::string> shown;
        const char* progress;
    };
    const Row rows[] = {
        {"nothing built yet", std::nullopt, {}, "0 of 3 pieces built"},
        {"an empty list", std::vector<std::string>{}, {}, "0 of 3 pieces built"},
        {"two built", std::vector<std::string>{"Lighthouse", "Quay"}, {"Quay", "Lighthouse"}, "2 of 3 pieces built"},
        {"names of no piece of this map", std::vector<std::string>{"Tower", "Pier"}, {"Pier"}, "1 of 3 pieces built"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string key = game::HouseGeneratorSaveKey::BigMapPieces(MapId);
        // The rows share one world and one key, so the save of the row before is removed first.
        // Without this the "nothing built yet" row could read an older list.
        game::SaveSystem::DeletePath(key);
        // A missing save and a saved empty list are separate cases, and both must give 0 of 3.
        if (row.saved) game::SaveSystem::Save(key, *row.saved);
        game::DisplayWorld& display = Build();
        EXPECT_EQ(Shown(display), row.shown);
        EXPECT_EQ(display.progressLabel->text, row.progress);
        display.node().Destroy();
        world.Step();
    }
}

// A number is stored where the list of names is expected. The display has to treat it like a
// missing list instead of failing.
TEST_F(DisplayWorldTest, ASaveFileOfAnotherKindShowsTheMapUnbuilt) {
    game::SaveSystem::SaveInt(game::HouseGeneratorSaveKey::BigMapPieces(MapId), 4);
    EXPECT_THAT(Shown(Build()), testing::IsEmpty());
}

TEST_F(DisplayWorldTest, ATapSwellsTheMapThenOpensTheBigMapLevelOnce) {
    game::DisplayWorld& display = Build();
    game::LevelManager* levels = game::LevelManager::Instance();
    display.OnClick();
    display.OnClick();  // a second tap while the map swells
    // Half the swelling time catches the map while it is larger than normal and the menu is still
    // loaded. The next wait brings the total to one and a half times that length, so the swelling
    // is over before the scene is checked.
    world.StepSeconds(game::DisplayWorld::PunchSeconds / 2);
    EXPECT_GT(display.node().localScale.x, 1.0f) << "the map swells first";
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0).name, "Menu");
    world.StepSeconds(game::DisplayWorld::PunchSeconds);
    world.Step(2);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0).name, "Harbour");
    EXPECT_EQ(levels->world.iD, MapId);
    EXPECT_EQ(levels->type, game::LevelType::BigMap) << "even for a world not marked as a big map";
    EXPECT_TRUE(levels->isBigMap);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(MapId) + "First_Time"), 1);
    EXPECT_EQ(harbourLoads, 1) << "opened once";
}

// The function flattens the model to the ground plane: x and z of each position become the centre,
// and the height of 5 on the quay is dropped.
TEST(BigMapPiecesTest, EachPartIsAPieceWhereItStandsOnTheGround) {
    game::BuildingModel model;
    game::SectionRecord section;
    section.position = {10, 0, 20};
    game::PartRecord quay;
    quay.node.name = "Quay";
    quay.node.position = {1, 5, 2};
    quay.node.scale = {2, 1, 1};
    game::MeshRecord slab;
    slab.position = {0.5f, 0, 1};
    slab.scale = {3, 1, 4};
    slab.color = {0.5f, 0.5f, 0.5f, 1};
    quay.node.meshes.push_back(slab);
    game::PartRecord bare;
    bare.node.name = "Marker";
    section.parts = {quay, bare};
    model.sections = {section};
    const std::vector<game::BigMapPiece> pieces = game::BigMapPieces(model);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].name, "Quay");
    // Across, 10 + 1 + 2 * 0.5 = 12; in depth, 20 + 2 + 1 * 1 = 23. The part's scale stretches the
    // mesh's offset as well as its size, which gives 2 * 3 = 6 by 1 * 4 = 4.
    EXPECT_EQ(pieces[0].centre, engine::Vec2(12, 23)) << "section + part + its first mesh, scaled";
    EXPECT_EQ(pieces[0].size, engine::Vec2(6, 4));
    EXPECT_EQ(pieces[0].color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // The marker has no position of its own and no mesh, so its centre is the section's own place.
    EXPECT_EQ(pieces[1].centre, engine::Vec2(10, 20));
    EXPECT_EQ(pieces[1].size, engine::Vec2(1, 1)) << "a part without a mesh still marks its place";
}

}  // namespace
