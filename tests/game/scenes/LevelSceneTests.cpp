/*
 * Opens levels from the shipped catalogue and from small hand-made models, then compares the
 * running scene with the data it came from. The main test loads each building model a second time
 * on its own and holds it against the generator, tray, camera and house of the opened level. The
 * helpers answer the same yes-or-no questions about live nodes and about records, so that both
 * sides can be compared. Each test creates its BuildingLevel before it registers or opens a scene.
 */
#include "game/scenes/LevelScene.h"

#include "engine/core/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/building/CameraRotate.h"
#include "game/scenes/CatalogueScenes.h"
#include "tests/game/building/BuildingLevel.h"
#include "tests/support/TestWorld.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing_support::BuildingLevel;

const std::filesystem::path Content = VELMORA_TEST_CONTENT_DIR;

// A node without a renderer counts as not drawn, just like one whose renderer is disabled. Whether
// the node itself is active is not considered.
bool Drawn(const engine::Node& n) {
    const auto* r = n.GetComponent<engine::Renderer>();
    return r && r->enabled();
}

// Searches the whole subtree and stops at the first glowing material. The main test asks this of
// the finished house while that is inactive, so the search has to reach inactive nodes. Empty
// material slots are skipped, and only exact opaque black counts as no glow.
bool Glows(const engine::Node& root) {
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m && m->GetColor(engine::Material::EmissionColorProperty) != engine::Color{0, 0, 0, 1}) return true;
    return false;
}

// Looks at the node's own meshes first, then descends into the children, and stops at the first
// lit mesh.
bool HasLit(const game::NodeRecord& n) {
    for (const game::MeshRecord& mesh : n.meshes)
        if (mesh.lit) return true;
    for (const game::NodeRecord& child : n.children)
        if (HasLit(child)) return true;
    return false;
}

// The counterpart of Glows on the record side: it covers scenery and part nodes, but not the masks
// of a part.
bool HasLitMeshes(const game::BuildingModel& model) {
    for (const game::SectionRecord& section : model.sections) {
        for (const game::NodeRecord& piece : section.scenery)
            if (HasLit(piece)) return true;
        for (const game::PartRecord& part : section.parts)
            if (HasLit(part.node)) return true;
    }
    return false;
}

TEST(LevelSceneTest, EveryShippedWorldOpensAsAPlayableLevel) {
    std::vector<std::string> shipped;
    // Worlds that name no building have no model to compare with, so they are left out.
    for (const game::World& w : game::LoadCatalogue(Content / "catalogue.json").worlds)
        if (!w.building.empty()) shipped.push_back(w.iD);
    // A superset check lets further worlds ship without a change here, while these three must
    // stay.
    EXPECT_THAT(shipped, testing::IsSupersetOf({"tutorial", "cottage", "townhouse"}));
    for (const std::string& id : shipped) {
        SCOPED_TRACE(id);
        BuildingLevel world;
        const game::CatalogueScenesResult catalogue = game::RegisterCatalogueScenes(Content);
        // The lookups below dereference their results unchecked and rely on this assertion. The
        // streamed front() is evaluated only on failure, so it is not called on an empty list.
        ASSERT_TRUE(catalogue.problems.empty()) << catalogue.problems.front();
        const game::World& target = *game::FindWorld(catalogue.worlds, id);
        const game::BuildingModel model = *game::LoadBuildingModel(Content / "buildings" / target.building).model;
        game::LevelManager::Instance()->OpenScene(target, true);
        world.Step(2);

        // The generator's start ran before the tray's: the tray counts every part of the model.
        std::vector<int> expectedIds, ids;
        std::size_t masks = 0;
        for (const game::SectionRecord& section : model.sections)
            for (const game::PartRecord& part : section.parts) {
                expectedIds.push_back(part.id->iD);
                masks += part.masks.size();
            }
        for (const auto& identity : world.generator().ids) ids.push_back(identity->iD);
        // Comparing the vectors checks the order too: section by section, and part by part within
        // each section.
        EXPECT_EQ(ids, expectedIds);
        // Nothing is placed yet, so a model with 12 parts must read "0/12".
        EXPECT_EQ(world.tray().amount->text, "0/" + std::to_string(ids.size()));
        EXPECT_EQ(world.tray().parents.size(), model.sections.size());
        EXPECT_TRUE(world.log().Contains("level_start: " + target.levelString));

        std::size_t shownMasks = 0;
        for (const auto& identity : world.generator().ids) {
            EXPECT_TRUE(world.Thumbnail(identity->iD)) << "part " << identity->iD;
            EXPECT_FALSE(Drawn(identity->node())) << "part " << identity->iD << " waits for its placement";
            // Masks are the reverse of parts at this point: the part is hidden while its masks are
            // drawn. The total is compared with the model's count after the loop.
            for (const auto& mask : identity->masks) shownMasks += Drawn(*mask) ? 1 : 0;
        }
        EXPECT_EQ(shownMasks, masks) << "every empty spot is marked";
        for (const game::HousePart& section : world.house().parts)
            for (std::size_t i = 0; i < section.part->childCount(); ++i) {
                const engine::Node& child = section.part->GetChild(i);
                // Only direct children are visited, and those without a renderer are passed over
                // because Drawn would be false for them.
                if (child.CompareTag("Assembly") && child.GetComponent<engine::Renderer>()) {
                    EXPECT_TRUE(Drawn(child)) << child.name;
                }
            }

        const engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        EXPECT_TRUE(camera->orthographic);
        EXPECT_FLOAT_EQ(camera->orthographicSize, model.cameraSize);
        EXPECT_FALSE(engine::InLayerMask(camera->cullingMask, engine::Layers::NameToLayer("UI Object")))
            << "the tray's copies are the interface camera's";
        // The building's direction is subtracted as whole degrees: a value of 90 gives 315 - 90 =
        // 225.
        const float yaw = 315.0f - static_cast<float>(static_cast<int>(model.completeDirection));
        // Forward vectors are compared instead of angles, so equal directions written differently,
        // such as -45 and 315 degrees, still match.
        EXPECT_LT(
            glm::length(camera->node().forward() - engine::EulerRotation(30.0f, yaw, 0.0f) * engine::Vec3(0, 0, 1)),
            1e-4f);
        const auto* orbit = engine::SceneManager::FindAny<game::CameraRotate>();
        ASSERT_TRUE(orbit);
        EXPECT_FALSE(orbit->enabled()) << "the orbit waits for the finished building";

        game::House& house = world.house();
        EXPECT_FALSE(house.built->activeSelf());
        ASSERT_TRUE(house.demoBuilt);
        EXPECT_FALSE(house.demoBuilt->activeSelf());
        EXPECT_EQ(house.built->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 0u)
            << "the finished models wait, empty, for the building to be complete";
        // Called directly here instead of by completing the building. It fills the house with
        // models but must leave it inactive.
        house.MakeFinishedModels();
        EXPECT_FALSE(house.built->activeSelf());
        EXPECT_EQ(Glows(*house.built), HasLitMeshes(model)) << "the lit model glows where the model says";
        // The demo house must not glow even when the model has lit meshes.
        EXPECT_FALSE(Glows(*house.demoBuilt));
        EXPECT_EQ(house.coin, target.reward);
    }
}

TEST(LevelSceneTest, FurtherMeshesBecomeNumberedChildren) {
    BuildingLevel world;
    auto part = testing_support::BoxPart(1);
    part.node.meshes.push_back(testing_support::Mesh(0.2f));
    part.node.meshes.push_back(testing_support::Mesh(0.1f));
    // Mesh n becomes the child "Part1.n", so index 2, the last mesh added, is the one found below
    // as "Part1.2".
    part.node.meshes[2].shape = "wedge";
    world.Open(testing_support::Model({testing_support::Section("Main", {part})}));
    engine::Node& node = world.Spot(1)->node();
    ASSERT_TRUE(node.FindChild("Part1.1"));
    ASSERT_TRUE(node.FindChild("Part1.2"));
    const auto* roof = node.FindChild("Part1.2")->GetComponent<engine::MeshRenderer>();
    // The triangle count stands in for the shape: a "wedge" record has to produce the roof mesh.
    EXPECT_EQ(roof->mesh->triangleCount(), engine::Mesh::Roof()->triangleCount());
}

TEST(LevelSceneTest, CatalogueSkipsAndReportsWorldsWhoseBuildingCannotBeRead) {
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-content");
    std::filesystem::create_directories(folder / "buildings");
    std::filesystem::copy_file(Content / "buildings" / "cottage.json", folder / "buildings" / "cottage.json");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // catalogue is read.
    std::ofstream(folder / "buildings" / "broken.json") << R"({"sections": [{"name": "A", "colour": 1}]})";
    std::ofstream(folder / "catalogue.json") << R"({"worlds": [
        {"iD": "good", "scene": "Good", "building": "cottage.json"},
        {"iD": "bad", "scene": "Bad", "building": "broken.json"},
        {"iD": "away", "scene": "Away", "building": "../cottage.json"}]})";
    BuildingLevel world;
    const game::CatalogueScenesResult result = game::RegisterCatalogueScenes(folder);
    // A world with a problem stays in the list; only its scene is not registered.
    EXPECT_EQ(result.worlds.size(), 3u);
    ASSERT_EQ(result.problems.size(), 2u);
    // Problems follow catalogue order, and a parse problem names both the file and the path of the
    // offending key inside it.
    EXPECT_NE(result.problems[0].find("broken.json"), std::string::npos) << result.problems[0];
    EXPECT_NE(result.problems[0].find("$.sections[0].colour"), std::string::npos) << result.problems[0];
    EXPECT_NE(result.problems[1].find("../cottage.json"), std::string::npos) << result.problems[1];
    EXPECT_TRUE(engine::SceneManager::system().IsRegistered("Good"));
    EXPECT_FALSE(engine::SceneManager::system().IsRegistered("Bad"));
    EXPECT_FALSE(engine::SceneManager::system().IsRegistered("Away"));
    std::filesystem::remove_all(folder);
}

}  // namespace
