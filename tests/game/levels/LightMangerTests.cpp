/*
 * Tests how a lamp from the scene is kept as a template and copied for a building. Init must come
 * first: it switches the lamp off and limits its light to the layers in the house mask.
 * CloneLightToHouse then puts an active copy under the given node, and returns null as long as no
 * lamp has been kept.
 */
#include "game/levels/LightManger.h"

#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(LightMangerTest, TheKeptLightHidesAndItsCopiesLightOnlyTheBuilding) {
    testing_support::GameWorld world;
    engine::SceneManager::Register("Lit", [](engine::Scene& scene) {
        engine::Node& root = scene.CreateNode("LightManger");
        root.AddComponent<game::LightManger>().house = engine::LayerBit(3);
        root.CreateChild("Lamp").AddComponent<engine::Light>();
        scene.CreateNode("Built");
    });
    engine::SceneManager::LoadScene("Lit");
    world.Step();
    game::LightManger& lights = *engine::SceneManager::FindAny<game::LightManger>();
    EXPECT_EQ(lights.CloneLightToHouse(*engine::SceneManager::FindNode("Built")), nullptr) << "nothing kept yet";

    engine::Node& lamp = *engine::SceneManager::FindNode("Lamp");
    lights.Init(lamp);
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_EQ(lamp.GetComponent<engine::Light>()->cullingMask, engine::LayerBit(3));

    engine::Node* copy = lights.CloneLightToHouse(*engine::SceneManager::FindNode("Built"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), engine::SceneManager::FindNode("Built"));
    EXPECT_TRUE(copy->activeInHierarchy()) << "the copy shines with its building";
    // The copy carries the same mask as the kept lamp, so it lights only layer 3 and leaves the
    // rest of the scene as it was.
    EXPECT_EQ(copy->GetComponent<engine::Light>()->cullingMask, engine::LayerBit(3));
}

}  // namespace
