#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/InterfaceFixture.h"

#include <utility>
#include <vector>

namespace ui_test {
namespace {

using engine::Node;
using engine::Toggle;
using engine::ToggleGroup;
using engine::Vec2;
using Notification = std::pair<int, bool>;  // tab number, value
using Notifications = std::vector<Notification>;

// A tab bar in the tray's shape: the group on the bar, an inactive template tab as its first child,
// one scroll list and one section view per tab.
class TabBarTest : public InterfaceTest {
protected:
    TabBarTest() {
        bar = &Box(*canvasNode, "TabBar", Vec2(0, 0), Vec2(720, 100)).node();
        group = &bar->AddComponent<ToggleGroup>();
        Node& templateTab = MakeTab("Template", false);
        templateTab.SetActive(false);
        world.Step();  // the group starts before the tabs are made, as in a level
    }

    Node& MakeTab(const std::string& name, bool on) {
        Node& tab = ImageBox(*bar, name, Vec2(100.0f * static_cast<float>(bar->childCount()), 0), Vec2(90, 100)).node();
        tab.SetActive(false);
        Toggle& toggle = tab.AddComponent<Toggle>();
        toggle.SetIsOnWithoutNotify(on);
        toggle.SetGroup(group);
        return tab;
    }

    static void ShowOnly(int index, const std::vector<Node*>& nodes) {
        for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetActive(static_cast<int>(i) + 1 == index);
    }

    // Opens tab number x the way the tray does while the building is generated.
    void NewParent(int x, bool templateOn) {
        parents.push_back(&canvasNode->CreateChild("Scroll" + std::to_string(x)));
        Node& tab = MakeTab("Tab" + std::to_string(x), templateOn);
        Toggle* toggle = tab.GetComponent<Toggle>();
        toggles.push_back(toggle);
        tab.SetActive(true);
        toggle->onValueChanged.RemoveAllListeners();
        toggle->onValueChanged.AddListener([this, x](bool on) {
            heard.emplace_back(x, on);
            if (!on) return;
            ShowOnly(x, parents);
            ShowOnly(x, views);
        });
        ShowOnly(1, parents);
        bar->GetChild(1).GetComponent<Toggle>()->SetIsOn(true);
        views.push_back(&canvasNode->CreateChild("Section" + std::to_string(x)));
    }

    static std::vector<bool> Shown(const std::vector<Node*>& nodes) {
        std::vector<bool> shown;
        for (const Node* n : nodes) shown.push_back(n->activeSelf());
        return shown;
    }
    Vec2 TabCentre(int x) const { return Vec2(100.0f * static_cast<float>(x) + 45, 50); }

    Node* bar = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Node*> parents, views;
    std::vector<Toggle*> toggles;
    Notifications heard;
};

TEST_F(TabBarTest, OpeningTabsNotifiesInTheGroupsOrder) {
    struct Row {
        bool templateOn;
        Notifications heard;
        std::vector<bool> lists, sections;
    };
    const Row rows[] = {
        {true,
         {{1, false}, {2, false}, {1, true}, {1, false}, {3, false}, {1, true}},
         {true, false, false},
         {true, false, true}},
        {false, {{1, true}}, {true, false, false}, {true, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.templateOn ? "template on" : "template off");
        for (int x = 1; x <= 3; ++x) NewParent(x, row.templateOn);
        EXPECT_EQ(heard, row.heard);
        EXPECT_EQ(Shown(parents), row.lists);
        EXPECT_EQ(Shown(views), row.sections);
        EXPECT_TRUE(toggles[0]->isOn());
        EXPECT_FALSE(toggles[1]->isOn() || toggles[2]->isOn());
        // Start the next row on a fresh bar.
        for (Node* n : parents) n->Destroy();
        for (Node* n : views) n->Destroy();
        for (Toggle* t : toggles) t->node().Destroy();
        parents.clear();
        views.clear();
        toggles.clear();
        heard.clear();
        world.Step();
    }
}

TEST_F(TabBarTest, TappingTabsSwitchesAndTheOnTabRenotifies) {
    for (int x = 1; x <= 3; ++x) NewParent(x, true);
    heard.clear();

    Tap(TabCentre(2));
    EXPECT_EQ(heard, (Notifications{{1, false}, {2, true}}));
    EXPECT_EQ(Shown(views), (std::vector<bool>{false, true, false}));

    heard.clear();
    Tap(TabCentre(2));  // already on: switched off, held on by the group, and notified on again
    EXPECT_EQ(heard, (Notifications{{2, true}}));
    EXPECT_TRUE(toggles[1]->isOn());

    // A finished tab cannot be tapped but code can still switch it on.
    heard.clear();
    toggles[2]->interactable = false;
    Tap(TabCentre(3));
    EXPECT_TRUE(heard.empty());
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(heard, (Notifications{{2, false}, {3, true}}));

    // Same value: nothing. Without notify: nobody hears, the group still switches.
    heard.clear();
    toggles[2]->SetIsOn(true);
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(TabBarTest, MembershipFollowsActivation) {
    for (int x = 1; x <= 3; ++x) NewParent(x, true);
    heard.clear();

    // The on tab leaves with its node; the group has nobody on until someone is switched on.
    toggles[0]->node().SetActive(false);
    EXPECT_EQ(group->memberCount(), 2u);
    EXPECT_FALSE(group->AnyTogglesOn());
    // An inactive toggle changes alone, without the group.
    toggles[0]->SetIsOn(false);
    toggles[0]->SetIsOn(true);
    EXPECT_FALSE(toggles[1]->isOn());
    // Coming back on switches the others off.
    toggles[1]->SetIsOnWithoutNotify(true);
    heard.clear();
    toggles[0]->node().SetActive(true);
    EXPECT_EQ(heard, (Notifications{{2, false}}));
    EXPECT_TRUE(toggles[0]->isOn());
}

TEST_F(InterfaceTest, GroupRepairsItsStateWhenEnabled) {
    struct Row {
        bool allowSwitchOff;
        std::vector<bool> before, after;
    };
    const Row rows[] = {
        {false, {false, false, false}, {true, false, false}},
        {false, {false, true, true}, {false, true, false}},
        {true, {false, false, false}, {false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "allowSwitchOff " << row.allowSwitchOff << ", on " << row.before[1]);
        Node& bar = canvasNode->CreateChild("Bar");
        ToggleGroup& group = bar.AddComponent<ToggleGroup>();
        group.allowSwitchOff = row.allowSwitchOff;
        group.SetEnabled(false);  // while the group is off, members change alone
        std::vector<Toggle*> toggles;
        int notifications = 0;
        for (bool on : row.before) {
            Toggle& t = bar.CreateChild("T").AddComponent<Toggle>();
            t.SetGroup(&group);
            t.SetIsOnWithoutNotify(on);
            t.onValueChanged.AddListener([&notifications](bool) { ++notifications; });
            toggles.push_back(&t);
        }
        group.SetEnabled(true);
        world.Step();
        std::vector<bool> after;
        for (const Toggle* t : toggles) after.push_back(t->isOn());
        EXPECT_EQ(after, row.after);
        EXPECT_EQ(notifications, row.before == row.after ? 0 : 1);
        bar.Destroy();
        world.Step();
    }
}

TEST_F(InterfaceTest, GroupThatAllowsAllOffLetsTheOnToggleGoOff) {
    Node& bar = Box(*canvasNode, "Bar", Vec2(0.0f), Vec2(720, 100)).node();
    ToggleGroup& group = bar.AddComponent<ToggleGroup>();
    group.allowSwitchOff = true;
    Toggle& only = ImageBox(bar, "Only", Vec2(0.0f), Vec2(100, 100)).node().AddComponent<Toggle>();
    only.SetGroup(&group);
    std::vector<bool> heard;
    only.onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
    Tap(Vec2(50, 50));
    Tap(Vec2(50, 50));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(group.AnyTogglesOn());
}

}  // namespace
}  // namespace ui_test
