// The frame's update lists hold only components with their own per-frame hooks; joining them
// mid-frame, by any route, keeps the order rules (execution order, then creation order) and the
// first update in the frame after the one the component was added in.

#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

std::vector<std::string> journal;

class Ticker : public engine::Component {
public:
    explicit Ticker(std::string tickerLabel) : label(std::move(tickerLabel)) {}
    void OnUpdate() override { journal.push_back(label); }
    std::string label;
};

class EarlyTicker : public Ticker {
public:
    static constexpr int ExecutionOrder = -10;
    using Ticker::Ticker;
};

/// Gets its update from a base class; its own hook is out of the engine's sight.
class QuietTicker : public Ticker {
public:
    using Ticker::Ticker;

private:
    void OnLateUpdate() override { journal.push_back(label + " late"); }
};

/// Adds components during its update and late update of the first frame it runs.
class Adder : public engine::Component {
public:
    void OnUpdate() override {
        if (std::exchange(addedInUpdate, true)) return;
        node().AddComponent<Ticker>("added in update");
        node().AddComponent<EarlyTicker>("early added in update");
    }
    void OnLateUpdate() override {
        if (std::exchange(addedInLateUpdate, true)) return;
        node().AddComponent<QuietTicker>("added in late update");
    }
    bool addedInUpdate = false;
    bool addedInLateUpdate = false;
};

/// Updates only while asked to; rests itself the first time it runs with `restNext` set.
class Resting : public Ticker {
public:
    using Ticker::Ticker;
    void OnUpdate() override {
        Ticker::OnUpdate();
        if (std::exchange(restNext, false)) SetWantsUpdate(false);
    }
    void Want(bool value) { SetWantsUpdate(value); }
    bool restNext = false;
};

/// Wakes or rests another component during its own update.
class Switcher : public Ticker {
public:
    using Ticker::Ticker;
    void OnUpdate() override {
        Ticker::OnUpdate();
        if (other != nullptr) other->Want(wake);
    }
    Resting* other = nullptr;
    bool wake = false;
};

/// Has no per-frame hook at all.
class Still : public engine::Component {};

TEST(UpdateListTest, ComponentsJoiningMidFrameKeepTheOrderRules) {
    testing_support::TestWorld world;
    journal.clear();
    engine::Node& node = engine::Node::Create("Node");
    node.AddComponent<Still>();
    node.AddComponent<Ticker>("first");
    node.AddComponent<Adder>();
    world.Step();
    EXPECT_THAT(journal, ElementsAre("first"));

    journal.clear();
    world.Step();
    EXPECT_THAT(journal, ElementsAre("early added in update", "first", "added in update", "added in late update",
                                     "added in late update late"));

    journal.clear();
    node.GetComponent<Ticker>()->SetEnabled(false);  // "first": a switched-off one is passed over
    world.Step();
    EXPECT_THAT(journal, ElementsAre("early added in update", "added in update", "added in late update",
                                     "added in late update late"));
}

TEST(UpdateListTest, ADestroyedComponentUpdatesUntilTheDestroyPassThenLeaves) {
    testing_support::TestWorld world;
    journal.clear();
    engine::Node& node = engine::Node::Create("Node");
    Ticker& gone = node.AddComponent<Ticker>("gone");
    node.AddComponent<Ticker>("kept");
    world.Step();
    journal.clear();
    gone.Destroy();
    node.AddComponent<Ticker>("new");  // between frames: started and updated in the next one
    world.Step();
    EXPECT_THAT(journal, ElementsAre("gone", "kept", "new"));
    journal.clear();
    world.Step();
    EXPECT_THAT(journal, ElementsAre("kept", "new"));
}

TEST(UpdateListTest, ARestingComponentIsPassedOverAndWakesInItsOldPlace) {
    testing_support::TestWorld world;
    journal.clear();
    engine::Node& node = engine::Node::Create("Node");
    node.AddComponent<Ticker>("a");
    Resting& resting = node.AddComponent<Resting>("resting");
    resting.Want(false);  // before its creation step: it never joins
    Switcher& switcher = node.AddComponent<Switcher>("switcher");
    node.AddComponent<Ticker>("z");
    world.Step();
    EXPECT_THAT(journal, ElementsAre("a", "switcher", "z"));

    // Woken by a component after it in the same phase: from the next phase on, in its old place.
    journal.clear();
    switcher.other = &resting;
    switcher.wake = true;
    world.Step();
    EXPECT_THAT(journal, ElementsAre("a", "switcher", "z"));
    journal.clear();
    world.Step();
    EXPECT_THAT(journal, ElementsAre("a", "resting", "switcher", "z"));

    // Resting itself mid-phase, then rested by another (twice, harmlessly) before its turn.
    journal.clear();
    switcher.other = nullptr;
    resting.restNext = true;
    world.Step();
    EXPECT_THAT(journal, ElementsAre("a", "resting", "switcher", "z"));
    journal.clear();
    resting.Want(true);
    resting.Want(false);
    resting.Want(false);
    world.Step();
    EXPECT_THAT(journal, ElementsAre("a", "switcher", "z"));

    // Woken between frames; resting and waking again around another's removal keeps its place.
    journal.clear();
    resting.Want(true);
    world.Step();
    EXPECT_THAT(journal, ElementsAre("a", "resting", "switcher", "z"));
    journal.clear();
    node.GetComponent<Ticker>()->Destroy();  // "a" goes; the list stays in order around it
    resting.Want(false);
    resting.Want(true);
    world.Step();
    EXPECT_THAT(journal, ElementsAre("a", "resting", "switcher", "z"));
    journal.clear();
    world.Step();
    EXPECT_THAT(journal, ElementsAre("resting", "switcher", "z"));
}

}  // namespace
