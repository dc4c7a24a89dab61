/*
 * Checks when components get their create, enable, start, update, late, disable and destroy steps.
 * Probes write entries such as "a1.create" into one journal, so a single ordered list shows how
 * the steps of several components interleave. A test builds nodes, runs frames with world.Step()
 * and compares the whole list or the entries for one label. Creation, enabling and disabling show
 * up straight after the call that causes them, while starts, updates, destruction and scene loads
 * need a frame. Clearing the journal between phases limits the next check to what happened since.
 */
#include "engine/scene/SceneManager.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class LifecycleTest : public testing::Test {
protected:
    testing_support::TestWorld world;
    // GoogleTest builds a new fixture for each test, so entries never carry over from one test to
    // the next.
    Journal journal;
};

/// Turns itself off in its creation step: it must get no enable, start or update.
class SelfDisabling : public Probe {
public:
    using Probe::Probe;
    void OnCreate() override {
        // The base step runs first so that "off.create" is written before the component turns
        // itself off.
        Probe::OnCreate();
        SetEnabled(false);
    }
};

/// Adds a probe to its own node during its first update.
class Spawner : public Probe {
public:
    // The label is moved into the base, and the journal's address is kept so that OnUpdate can
    // hand the same journal to the probe it adds.
    Spawner(Journal& j, std::string l) : Probe(j, std::move(l)), target(&j) {}
    void OnUpdate() override {
        // The flag limits this to one probe; without it each frame would add another "late-added"
        // and the expected lists would grow.
        if (!spawned) node().AddComponent<Probe>(*target, "late-added");
        spawned = true;
    }
    Journal* target;
    bool spawned = false;
};

class Early : public Probe {
public:
    // A lower value runs earlier: -100 puts this type ahead of a plain Probe even when it is added
    // second.
    static constexpr int ExecutionOrder = -100;
    using Probe::Probe;
};

class Thrower : public Probe {
public:
    using Probe::Probe;
    // The base step is not called, so a Thrower leaves no start entry; its trace is the logged
    // error.
    void OnStart() override { throw std::runtime_error("broken start"); }
    void OnUpdate() override {
        Write("update");
        throw std::runtime_error("broken update");
    }
};

TEST_F(LifecycleTest, SceneLoadPairsCreateWithEnableAndStartsBeforeFirstUpdate) {
    // The builder runs during the Step after LoadScene, not here, which is why the journal is
    // still empty right after the load request.
    engine::SceneManager::Register("Level", [this](engine::Scene& scene) {
        engine::Node& a = scene.CreateNode("A");
        a.AddComponent<Probe>(journal, "a1");
        a.AddComponent<Probe>(journal, "a2");
        engine::Node& hidden = a.CreateChild("Hidden");
        hidden.SetActive(false);
        hidden.AddComponent<Probe>(journal, "hidden");
        scene.CreateNode("B").AddComponent<SelfDisabling>(journal, "off");
    });
    engine::SceneManager::LoadScene("Level");
    EXPECT_TRUE(journal.empty()) << "a load never happens inside the call";

    world.Step();
    // Each component is enabled right after its own creation, before the next one is created.
    // "off" stops after its create entry, and "hidden" is missing because its node is inactive.
    // Both starts come before the first update.
    EXPECT_THAT(journal, ElementsAre("a1.create", "a1.enable", "a2.create", "a2.enable", "off.create", "a1.start",
                                     "a2.start", "a1.update", "a2.update", "a1.late", "a2.late"));

    journal.clear();
    // "A" was the first root the builder created, so it has index 0 and holds the Hidden child.
    engine::Node& hidden = *engine::SceneManager::GetActiveScene().GetRoot(0).FindChild("Hidden");
    hidden.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("hidden.create", "hidden.enable")) << "activation runs its steps at once";
    hidden.SetActive(false);
    hidden.SetActive(true);
    // Creation happens once: the second activation adds only an enable entry.
    EXPECT_THAT(journal, ElementsAre("hidden.create", "hidden.enable", "hidden.disable", "hidden.enable"));
    world.Step();
    // Hidden was enabled twice before this frame but starts once. The filter is needed because a1
    // and a2 go on writing updates.
    EXPECT_EQ(testing_support::Only(journal, "hidden.start").size(), 1u);
    EXPECT_TRUE(testing_support::Only(journal, "off.").empty());
}

TEST_F(LifecycleTest, InactiveParentHoldsBackCreationOfAddedComponents) {
    engine::Node& parent = engine::Node::Create("Parent");
    parent.SetActive(false);
    engine::Node& child = parent.CreateChild("Child");
    Probe& probe = child.AddComponent<Probe>(journal, "child");
    // Keeps per-frame entries out of the journal, so the exact lists below need not count frames.
    probe.recordUpdates = false;
    world.Step(2);
    EXPECT_TRUE(journal.empty());

    // Swaps which flag is off: the parent becomes active while the child is not. Creation needs
    // both, so it waits for the child's own flag.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(journal.empty()) << "the child's own flag is still off";
    child.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("child.create", "child.enable"));
    world.Step();
    EXPECT_THAT(journal, ElementsAre("child.create", "child.enable", "child.start"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInPassBAndUpdatesNextFrame) {
    engine::Node& node = engine::Node::Create("Node");
    node.AddComponent<Spawner>(journal, "spawner").recordUpdates = false;
    journal.clear();
    world.Step();  // spawner starts and, in its update, adds the probe
    // The probe is created and enabled during the update phase, then started in time for this
    // frame's late update, but it gets no update yet.
    EXPECT_THAT(testing_support::Only(journal, "late-added"),
                ElementsAre("late-added.create", "late-added.enable", "late-added.start", "late-added.late"));
    world.Step();
    // The journal was not cleared, so the first four entries are from the previous frame and the
    // last two are new.
    EXPECT_THAT(testing_support::Only(journal, "late-added"),
                ElementsAre("late-added.create", "late-added.enable", "late-added.start", "late-added.late",
                            "late-added.update", "late-added.late"));
}

TEST_F(LifecycleTest, DisabledBeforeStartPostponesStartAndReEnableNeverRestarts) {
    engine::Node& node = engine::Node::Create("Node");
    Probe& probe = node.AddComponent<Probe>(journal, "p");
    probe.recordUpdates = false;
    probe.SetEnabled(false);
    world.Step(2);
    // The node is active, so create and enable came with AddComponent. Two frames passed without a
    // start because the component was off.
    EXPECT_THAT(journal, ElementsAre("p.create", "p.enable", "p.disable"));
    probe.SetEnabled(true);
    world.Step();
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    world.Step();
    // The single start belongs to the frame after the first re-enable. The later off and on adds a
    // disable and an enable but no second start.
    EXPECT_THAT(journal,
                ElementsAre("p.create", "p.enable", "p.disable", "p.enable", "p.start", "p.disable", "p.enable"));
}

TEST_F(LifecycleTest, ExecutionOrderDecidesStartAndUpdateOrder) {
    engine::Node& node = engine::Node::Create("Node");
    node.AddComponent<Probe>(journal, "normal");
    node.AddComponent<Early>(journal, "early");
    // Drops the creation entries, which follow the order of adding rather than the execution
    // order.
    journal.clear();
    world.Step();
    EXPECT_THAT(journal, ElementsAre("early.start", "normal.start", "early.update", "normal.update", "early.late",
                                     "normal.late"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    engine::Node& parent = engine::Node::Create("Parent");
    Probe& parentProbe = parent.AddComponent<Probe>(journal, "parent");
    parent.CreateChild("Child").AddComponent<Probe>(journal, "child");
    engine::Node& never = parent.CreateChild("Never");
    never.SetActive(false);
    never.AddComponent<Probe>(journal, "never");
    world.Step();
    journal.clear();

    // Handles can still be tested once their objects are gone; the plain references must not be
    // used after the Step that destroys them.
    engine::Handle<engine::Node> parentHandle(parent);
    engine::Handle<Probe> probeHandle(parentProbe);
    parent.Destroy();
    parent.Destroy();  // twice is harmless
    EXPECT_TRUE(parentHandle) << "a pending object is not empty yet";
    EXPECT_EQ(engine::SceneManager::FindAny<Probe>(), &parentProbe) << "still found while pending";
    world.Step();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(parentHandle, nullptr);
    // The frame runs in full before anything is torn down. Then the parent gets both its disable
    // and destroy steps before the child gets either.
    EXPECT_THAT(journal, ElementsAre("parent.update", "child.update", "parent.late", "child.late", "parent.disable",
                                     "parent.destroy", "child.disable", "child.destroy"))
        << "still updated in its last frame; a component that never lived gets no destroy step";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheNode) {
    engine::Node& node = engine::Node::Create("Node");
    Probe& gone = node.AddComponent<Probe>(journal, "gone");
    node.AddComponent<Probe>(journal, "kept").recordUpdates = false;
    // A component waiting for destruction still updates in its last frame, so recording is off to
    // keep the list to lifecycle steps.
    gone.recordUpdates = false;
    world.Step();
    gone.Destroy();
    world.Step();
    EXPECT_EQ(node.componentCount(), 1u);
    EXPECT_THAT(testing_support::Only(journal, "gone"),
                ElementsAre("gone.create", "gone.enable", "gone.start", "gone.disable", "gone.destroy"));
}

TEST_F(LifecycleTest, ExceptionInAStepIsLoggedAndTheFrameGoesOn) {
    engine::Node& node = engine::Node::Create("Broken");
    node.AddComponent<Thrower>(journal, "thrower");
    node.AddComponent<Probe>(journal, "after");
    world.Step();
    // The message names the concrete type, the step, the node and the exception text, so all four
    // must stay in this form.
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "Exception in Thrower.OnStart on node 'Broken': broken start"));
    // Reached in the same single frame, so a start that threw does not keep the component from
    // being updated.
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "Exception in Thrower.OnUpdate on node 'Broken': broken update"));
    // "after" sits behind the thrower on the same node and still gets every step of the frame.
    EXPECT_THAT(testing_support::Only(journal, "after"),
                ElementsAre("after.create", "after.enable", "after.start", "after.update", "after.late"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    engine::Node& off = engine::Node::Create("Off");
    off.SetActive(false);
    engine::Node& moving = engine::Node::Create("Moving");
    moving.AddComponent<Probe>(journal, "m").recordUpdates = false;
    moving.SetParent(&off);
    EXPECT_FALSE(moving.activeInHierarchy());
    moving.SetParent(nullptr);
    // No frame runs in this test, so all four entries come directly from AddComponent and the two
    // SetParent calls, and there is no start.
    EXPECT_THAT(journal, ElementsAre("m.create", "m.enable", "m.disable", "m.enable"));
}

}  // namespace
