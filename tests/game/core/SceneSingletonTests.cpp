/*
 * Checks which component counts as the single instance of its type through duplicates, scene loads
 * and resets. Instance gives the current one, else finds one in the scene, else creates a node
 * named after the type. CheckInstance tells a component whether it is the one, and a later
 * duplicate is marked for destruction and goes at a following step. Probe lives and dies with its
 * scene, while Keeper asks to outlive it.
 */
#include "game/core/SceneSingleton.h"

#include "engine/scene/SceneManager.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using game::SceneSingleton;

class Probe : public SceneSingleton<Probe> {};

// A persistent manager: keeps itself across scene loads in its creation step.
class Keeper : public SceneSingleton<Keeper> {
public:
    // Only the accepted component asks to persist. Without the check, a duplicate on its way out
    // would ask for the same.
    void OnCreate() override {
        if (CheckInstance()) DontDestroyOnLoad();
    }
};

class SceneSingletonTest : public testing::Test {
protected:
    // Members are constructed before this body runs, so the scenes are registered with the world
    // already in place.
    SceneSingletonTest() {
        engine::SceneManager::Register(
            "Level", [](engine::Scene& scene) { scene.CreateNode("Managers").AddComponent<Probe>(); });
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    }
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world.Step();
    }
    testing_support::GameWorld world;
};

TEST_F(SceneSingletonTest, TheFirstComponentStaysTheInstanceAndASecondOneDestroysItself) {
    engine::Node& node = engine::Node::Create("Managers");
    Probe& first = node.AddComponent<Probe>();
    Probe& second = node.AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), &first);
    EXPECT_FALSE(second.CheckInstance());
    // Taken while the component still exists. After the step the reference would dangle, whereas
    // the handle reads as null.
    const engine::Handle<Probe> secondHandle(second);
    world.Step();
    EXPECT_EQ(secondHandle.Get(), nullptr);
    EXPECT_EQ(node.componentCount(), 1u);  // the node stays, with the first
    EXPECT_TRUE(first.CheckInstance());
    EXPECT_EQ(Probe::Instance(), &first);
}

TEST_F(SceneSingletonTest, InstanceFindsTheSceneComponentOrCreatesOneWithTheLogLine) {
    Load("Level");
    Probe* inScene = Probe::Instance();
    ASSERT_NE(inScene, nullptr);
    EXPECT_EQ(inScene->node().name, "Managers");
    EXPECT_FALSE(world.log().Contains("Create singleton object"));

    // Loading another scene destroys the instance; the next read makes a new one on its own node.
    Load("Empty");
    // Emptied so that the single line expected below can only come from creating the instance.
    world.log().Clear();
    Probe* created = Probe::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->node().name, "Probe");
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0].text, "Create singleton object: Probe");
    EXPECT_EQ(world.log().lines()[0].level, engine::LogLevel::Info);
    // A second read gives the same component instead of creating another.
    EXPECT_EQ(Probe::Instance(), created);
}

TEST_F(SceneSingletonTest, WithNoSceneToCreateInInstanceLogsAndIsEmpty) {
    // Unloading the only scene leaves no place to create a node, so both searching and creating
    // have to fail.
    engine::SceneManager::UnloadScene(engine::SceneManager::GetActiveScene().name);
    world.Step();
    ASSERT_EQ(engine::SceneManager::sceneCount(), 0u);
    world.log().Clear();
    EXPECT_EQ(Probe::Instance(), nullptr);
    // The warning for the failed search comes before the error for the failed creation. The error
    // text starts with a space, which is part of the match.
    ASSERT_EQ(world.log().lines().size(), 3u);
    EXPECT_EQ(world.log().lines()[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(world.log().lines()[1].text, "can't find singleton object: Probe");
    EXPECT_EQ(world.log().lines()[2].level, engine::LogLevel::Error);
    EXPECT_EQ(world.log().lines()[2].text, " can't create singleton object: Probe");
}

TEST_F(SceneSingletonTest, DontDestroyOnLoadKeepsTheManagerAcrossLoads) {
    // Created before both loads, so it has to survive being replaced twice.
    Keeper& keeper = engine::Node::Create("Keeper").AddComponent<Keeper>();
    Load("Level");
    Load("Empty");
    EXPECT_EQ(Keeper::Instance(), &keeper);
    // A second one in a later scene gives way to it.
    Keeper& late = engine::Node::Create("Late").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &keeper);
    // No step is needed here: the mark is set during creation, and only the removal itself waits.
    EXPECT_TRUE(late.isPendingDestroy());
}

TEST_F(SceneSingletonTest, AfterResetTheNextComponentCreatedBecomesTheInstance) {
    Probe& before = engine::Node::Create("Before").AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), &before);
    // The component "Before" still exists after this; only the record of it as the instance is
    // dropped. Instance is not read in between, since it could find "Before" in the scene again.
    game::SceneSingletons::ResetAll();
    Probe& after = engine::Node::Create("After").AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), &after);
    EXPECT_FALSE(after.isPendingDestroy());
}

}  // namespace
