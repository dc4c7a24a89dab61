/*
 * Checks how scene loads replace or add scenes, and in what order old and new components get their
 * steps. SetUp registers three builders, and each test requests loads by name and then calls
 * world.Step(), since the loads take effect in a frame. Results are read from the shared journal,
 * from handles that empty when their object goes, and from the scene manager's own queries.
 * Requests are worked through in order, with the creation steps of a frame's loads ahead of the
 * starts. Names that were never registered are refused at the request.
 */
#include "engine/scene/SceneManager.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::LoadMode;
using engine::SceneManager;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Probe;

namespace {

/// A manager that looks for an earlier instance of itself in its creation step, the way the
/// game's one-per-scene managers do.
class Manager : public Probe {
public:
    using Probe::Probe;
    void OnCreate() override {
        Probe::OnCreate();
        Manager* first = SceneManager::FindAny<Manager>();
        // The search may return this very instance, so finding something is not enough; only a
        // different manager counts as another one.
        foundOther = first != nullptr && first != this;
    }
    bool foundOther = false;
};

class SceneLoadingTest : public testing::Test {
protected:
    // Registering only stores the builders. They write to this fixture's journal when a load runs
    // them, with update entries switched off so the lists hold lifecycle steps alone.
    void SetUp() override {
        SceneManager::Register("Menu", [this](engine::Scene& scene) {
            scene.CreateNode("MenuManager").AddComponent<Manager>(journal, "menu").recordUpdates = false;
        });
        SceneManager::Register("Level", [this](engine::Scene& scene) {
            scene.CreateNode("LevelManager").AddComponent<Manager>(journal, "level").recordUpdates = false;
        });
        SceneManager::Register("Overlay", [this](engine::Scene& scene) {
            scene.CreateNode("Hud").AddComponent<Probe>(journal, "hud").recordUpdates = false;
        });
    }
    testing_support::TestWorld world;
    Journal journal;
};

TEST_F(SceneLoadingTest, SingleLoadTearsDownTheOldSceneBeforeTheNewCreationSteps) {
    SceneManager::LoadScene("Menu");
    world.Step();
    // Tracks the first manager across the load, so its removal can be checked without touching a
    // destroyed object.
    engine::Handle<Manager> menu(SceneManager::FindAny<Manager>());
    std::vector<std::string> changes;
    // Added once Menu is already active, so the switch to Menu is not recorded and only
    // "Menu>Level" is expected.
    SceneManager::system().activeSceneChanged.Add(this, [&changes](const std::string& previous, engine::Scene& now) {
        changes.push_back(previous + ">" + now.name);
    });

    SceneManager::LoadScene("Level");
    world.Step();
    EXPECT_FALSE(menu);
    // By now this finds the Level manager. Its flag is false because the Menu manager was already
    // gone when its creation step searched.
    EXPECT_FALSE(SceneManager::FindAny<Manager>()->foundOther);
    // The old scene's disable and destroy entries come before "level.create", so the two managers
    // never overlap.
    EXPECT_THAT(journal, ElementsAre("menu.create", "menu.enable", "menu.start", "menu.disable", "menu.destroy",
                                     "level.create", "level.enable", "level.start"));
    EXPECT_THAT(changes, ElementsAre("Menu>Level"));
    EXPECT_EQ(SceneManager::sceneCount(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
}

TEST_F(SceneLoadingTest, RequestsOfOneFrameIntegrateInOrderBeforeAnyStart) {
    SceneManager::LoadScene("Level", LoadMode::Single);
    SceneManager::LoadScene("Overlay", LoadMode::Additive);
    world.Step();
    // Both scenes are created and enabled, in request order, before either one starts. A start
    // step in Level can therefore rely on the overlay's objects existing.
    EXPECT_THAT(journal,
                ElementsAre("level.create", "level.enable", "hud.create", "hud.enable", "level.start", "hud.start"));
    ASSERT_EQ(SceneManager::sceneCount(), 2u);
    EXPECT_EQ(SceneManager::GetSceneAt(0).name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level") << "an additive load does not change the active scene";
    engine::Node& made = engine::Node::Create("MadeByCode");
    // New nodes go into the active scene, here Level, and not into the scene loaded last.
    EXPECT_EQ(&made.scene(), &SceneManager::GetActiveScene());
}

TEST_F(SceneLoadingTest, PersistentNodesSurviveAndNonRootMarkingIsRefused) {
    SceneManager::LoadScene("Menu");
    world.Step();
    engine::Node& keeper = engine::Node::Create("Keeper");
    keeper.AddComponent<Probe>(journal, "keeper").recordUpdates = false;
    engine::Node& child = keeper.CreateChild("Child");
    SceneManager::KeepAcrossLoads(keeper);
    // The child is not a root, so this call only logs the warning checked below.
    SceneManager::KeepAcrossLoads(child);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "KeepAcrossLoads only works for root nodes; 'Child'"));
    engine::Node& lateChild = keeper.CreateChild("Overlay");  // created after marking, lives with its parent

    SceneManager::LoadScene("Level");
    world.Step();
    engine::Handle<engine::Node> kept(keeper), late(lateChild);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(late);
    EXPECT_TRUE(testing_support::Only(journal, "keeper.destroy").empty());
    // No Overlay scene is loaded in this test, so the node found by that name can only be the late
    // child.
    EXPECT_NE(SceneManager::FindNode("Overlay"), nullptr);
}

TEST_F(SceneLoadingTest, HeldAsyncLoadWaitsAtNinetyPercentAndBlocksLaterAsyncLoads) {
    auto held = SceneManager::LoadSceneAsync("Level");
    // Must be set before the next Step, or the load would complete in that frame.
    held->allowActivation = false;
    auto behind = SceneManager::LoadSceneAsync("Overlay", LoadMode::Additive);
    world.Step(3);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    EXPECT_FALSE(held->isDone());
    // This request was not held itself; it waits because the earlier one has not finished.
    EXPECT_FALSE(behind->isDone());
    EXPECT_TRUE(journal.empty());

    held->allowActivation = true;
    world.Step();
    // One frame is enough to finish both: releasing the first load also lets the one behind it
    // through.
    EXPECT_TRUE(held->isDone());
    EXPECT_FLOAT_EQ(held->progress(), 1.0f);
    EXPECT_TRUE(behind->isDone());
    // Level replaced the starting scene and Overlay was added to it, which makes two.
    EXPECT_EQ(SceneManager::sceneCount(), 2u);
}

TEST_F(SceneLoadingTest, LoadRequestedFromACompletionIntegratesInTheSamePhase) {
    auto level = SceneManager::LoadSceneAsync("Level");
    // The callback asks for another load while loads are being integrated, so the new request has
    // to be picked up before that phase ends.
    level->completed.Add(this, [] { SceneManager::LoadScene("Overlay", LoadMode::Additive); });
    world.Step();
    // "hud.create" ahead of "level.start" is the proof: had the overlay waited for the next frame,
    // Level would have started first.
    EXPECT_THAT(journal,
                ElementsAre("level.create", "level.enable", "hud.create", "hud.enable", "level.start", "hud.start"));
}

TEST_F(SceneLoadingTest, UnknownSceneIsAnErrorNotALoad) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Scene 'Nowhere' couldn't be loaded"));
    world.Step();
    // The world begins with an active scene of this name, and the failed requests leave it in
    // place.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
}

TEST_F(SceneLoadingTest, UnknownSceneKeepsTheLoadedScenesRunning) {
    SceneManager::LoadScene("Level");
    SceneManager::LoadScene("Overlay", LoadMode::Additive);
    world.Step();
    // Level and Overlay have already started, and their updates are not recorded, so any entry
    // from here on would mean something was torn down or created.
    journal.clear();
    // Both modes are tried because a Single load would otherwise remove the running scenes, while
    // an Additive one would raise the count to three.
    for (const LoadMode mode : {LoadMode::Single, LoadMode::Additive}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_FALSE(SceneManager::LoadScene("Menu2", mode));
        EXPECT_EQ(SceneManager::LoadSceneAsync("Menu2", mode), nullptr);
        world.Step(2);
        EXPECT_TRUE(journal.empty()) << "nothing torn down, nothing created";
        ASSERT_EQ(SceneManager::sceneCount(), 2u);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
        EXPECT_NE(SceneManager::FindNode("Hud"), nullptr);
    }
    // The message also names the scene that stays active, so the text depends on Level having been
    // loaded first.
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Error,
        "Scene 'Menu2' couldn't be loaded: no scene of that name is registered; 'Level' stays the active scene"));
}

}  // namespace
