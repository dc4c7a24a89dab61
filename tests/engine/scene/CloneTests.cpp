/*
 * Clones small node trees and checks what the copies hold, where they are placed and when their
 * components are created. The probe components copy their handles as they are in CloneInto, so at
 * first these still name the source's objects; RemapReferences then passes handles through the
 * CloneMap, which swaps in the copies. OnCreate on a copy that is switched off waits until it is
 * switched on, so a caller can still change the copy before that. The fixture loads an empty scene
 * and steps the world once before each test builds its nodes.
 */
#include "engine/scene/Clone.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

/// Records its creation step and keeps a reference that a clone must remap.
class Marker : public engine::Component {
public:
    // The flag is set last and is not taken from the source. If OnCreate ran inside AddComponent
    // it would find the flag false and the handle empty, and would record that it came too early.
    engine::Component* CloneInto(engine::Node& target) const override {
        Marker& copy = target.AddComponent<Marker>();
        copy.inside = inside;
        copy.outside = outside;
        copy.createdBeforeCopy = true;
        return &copy;
    }
    // Only inside goes through the map; outside keeps the handle that CloneInto gave it.
    void RemapReferences(const engine::CloneMap& map) override { inside = map.Map(inside); }
    void OnCreate() override { sawValuesAtCreation = createdBeforeCopy && inside; }

    engine::Handle<engine::Node> inside;
    engine::Handle<engine::Node> outside;
    bool createdBeforeCopy = false;
    bool sawValuesAtCreation = false;
};

class CloneTest : public testing::Test {
protected:
    // The world is a member, so it is already built when this body runs. The scene's builder is
    // empty, so the tests meet only nodes they made themselves.
    CloneTest() {
        engine::SceneManager::Register("Clones", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Clones");
        world.Step();
    }
    testing_support::TestWorld world;
};

TEST_F(CloneTest, CopiesSubtreeAndPointsInnerReferencesAtTheCopies) {
    engine::Node& bar = engine::Node::Create("Bar");
    engine::ToggleGroup& group = bar.AddComponent<engine::ToggleGroup>();
    engine::Node& templ = bar.CreateChild("Tab");
    // The template is switched off before the Marker is added, and the copy inherits that state.
    // This is what lets the test look at the finished copy first and trigger creation later.
    templ.SetActive(false);
    templ.layer = 7;
    engine::RectTransform::Of(templ).SetSizeDelta({200, 90});
    engine::Toggle& toggle = templ.AddComponent<engine::Toggle>();
    toggle.SetGroup(&group);
    engine::Node& label = templ.CreateChild("Label");
    label.AddComponent<engine::Text>().text = "1";
    engine::Node& row = templ.CreateChild("Row");
    row.SetActive(false);
    engine::ScrollRect& scroll = templ.AddComponent<engine::ScrollRect>();
    // This handle names a component of a child, not a node, so it shows that the map covers
    // components inside the subtree too.
    scroll.content = &engine::RectTransform::Of(row);
    scroll.horizontal = true;
    scroll.vertical = false;
    Marker& marker = templ.AddComponent<Marker>();
    marker.inside = &label;
    marker.outside = &bar;

    // The parent is the bar that already holds the template, so the copy becomes its second child,
    // at index 1.
    engine::Node& copy = engine::Clone(templ, &bar);

    EXPECT_EQ(copy.name, "Tab(Clone)");
    EXPECT_EQ(copy.parent(), &bar);
    EXPECT_EQ(copy.siblingIndex(), 1u);
    EXPECT_FALSE(copy.activeSelf()) << "keeps the template's own flag";
    EXPECT_EQ(copy.layer, 7);
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_FALSE(copy.GetChild(1).activeSelf());
    EXPECT_EQ(engine::RectTransform::Of(copy).sizeDelta(), engine::Vec2(200, 90));
    EXPECT_EQ(copy.GetChild(0).GetComponent<engine::Text>()->text, "1");
    auto* scrollCopy = copy.GetComponent<engine::ScrollRect>();
    ASSERT_NE(scrollCopy, nullptr);
    EXPECT_EQ(scrollCopy->content.Get(), engine::RectTransform::Find(copy.GetChild(1)));
    EXPECT_FALSE(scrollCopy->vertical);
    auto* markerCopy = copy.GetComponent<Marker>();
    ASSERT_NE(markerCopy, nullptr);
    EXPECT_EQ(markerCopy->inside.Get(), &copy.GetChild(0));
    EXPECT_EQ(markerCopy->outside.Get(), &bar) << "references outside the subtree stay";
    EXPECT_FALSE(markerCopy->sawValuesAtCreation) << "an inactive copy has not been created yet";

    copy.SetActive(true);
    EXPECT_TRUE(markerCopy->sawValuesAtCreation) << "creation sees the copied values";
    // The group sits on the bar, outside the copied subtree, so the copied toggle must join the
    // same group as its template. It is checked after switching on, so creation must not have lost
    // it either.
    EXPECT_EQ(copy.GetComponent<engine::Toggle>()->group(), &group);
}

TEST_F(CloneTest, RootCopyKeepsWorldPlacementAndBoxSize) {
    engine::Node& parent = engine::Node::Create("Parent");
    parent.localPosition = {10, 0, 0};
    engine::Node& part = parent.CreateChild("Part");
    part.localPosition = {1, 2, 3};
    part.AddComponent<engine::BoxCollider>().SetSize({2, 4, 6});

    // With no parent given, the copy takes over the world position: (10, 0, 0) + (1, 2, 3) = (11,
    // 2, 3). Copying only the local position would leave it at (1, 2, 3).
    engine::Node& copy = engine::Clone(part, nullptr);

    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_NEAR(glm::distance(copy.position(), engine::Vec3(11, 2, 3)), 0.0f, 1e-5f);
    ASSERT_NE(copy.GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(copy.GetComponent<engine::BoxCollider>()->size(), engine::Vec3(2, 4, 6));
}

}  // namespace

namespace {

/// A marker kind that copies itself as a plain Marker (it has no CloneInto of its own).
class LoudMarker : public Marker {};

/// Holds references to components of the subtree, by their own type and by a base type.
class Pointer : public engine::Component {
public:
    engine::Component* CloneInto(engine::Node& target) const override {
        Pointer& copy = target.AddComponent<Pointer>();
        copy.asMarker = asMarker;
        copy.asLoud = asLoud;
        copy.asComponent = asComponent;
        return &copy;
    }
    // Each handle is mapped under its own declared type, so the same source component can give the
    // copy for one handle and stay at the source for another.
    void RemapReferences(const engine::CloneMap& map) override {
        asMarker = map.Map(asMarker);
        asLoud = map.Map(asLoud);
        asComponent = map.Map(asComponent);
    }
    engine::Handle<Marker> asMarker;
    engine::Handle<LoudMarker> asLoud;
    engine::Handle<engine::Component> asComponent;
};

// A reference is pointed at the copy exactly when the copy is of the referenced type; a copy made
// as another type leaves a reference that needs the source's own type pointing at the source.
TEST_F(CloneTest, ReferencesFollowCopiesOfTheirTypeOnly) {
    engine::Node& root = engine::Node::Create("Root");
    LoudMarker& loud = root.CreateChild("Loud").AddComponent<LoudMarker>();
    Marker& plain = root.CreateChild("Plain").AddComponent<Marker>();
    Pointer& pointer = root.AddComponent<Pointer>();
    struct Row {
        const char* name;
        Marker* marker;
        LoudMarker* loudOne;
    };
    // In the second row all three handles name the same source. Its copy is a plain Marker, so
    // asMarker and asComponent move to the copy while asLoud stays behind. In the first row asLoud
    // is empty.
    const Row rows[] = {
        {"copied as its own type", &plain, nullptr},
        {"copied as its base type", &loud, &loud},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pointer.asMarker = row.marker;
        pointer.asLoud = row.loudOne;
        pointer.asComponent = row.marker;
        engine::Node& copy = engine::Clone(root, nullptr);
        const Pointer& copied = *copy.GetComponent<Pointer>();
        const engine::Node& markerNode = row.marker->node();
        // Children keep their order in a copy, so the source's sibling index finds its
        // counterpart: 0 for Loud, 1 for Plain.
        const Marker* markerCopy = copy.GetChild(markerNode.siblingIndex()).GetComponent<Marker>();
        ASSERT_NE(markerCopy, nullptr);
        EXPECT_EQ(copied.asMarker.Get(), markerCopy) << "either copy is a Marker";
        EXPECT_EQ(copied.asComponent.Get(), markerCopy);
        if (row.loudOne != nullptr) {
            // LoudMarker inherits CloneInto, which adds a Marker, so the copy has lost the derived
            // type.
            EXPECT_EQ(dynamic_cast<const LoudMarker*>(markerCopy), nullptr);
            EXPECT_EQ(copied.asLoud.Get(), row.loudOne) << "the copy is no LoudMarker";
        }
        // The source tree is used again for the next row, so each copy is removed once it has been
        // checked.
        copy.Destroy();
    }
}

TEST_F(CloneTest, ACopyLeftSwitchedOffIsFinishedBeforeItsCreationAndNamesItsSources) {
    engine::Node& card = engine::Node::Create("Card");
    engine::Node& part = engine::Node::Create("Part");
    Marker& marker = part.AddComponent<Marker>();
    marker.inside = &part.CreateChild("Inner");

    // The caller owns the map and passes its address, so it must outlive the Clone call that fills
    // it.
    engine::CloneMap copies;
    engine::Node& copy = engine::Clone(part, &card, {.leaveSwitchedOff = true, .copies = &copies});
    EXPECT_FALSE(copy.activeSelf()) << "left off although its source is on";
    auto* markerCopy = copy.GetComponent<Marker>();
    ASSERT_NE(markerCopy, nullptr);
    EXPECT_EQ(copies.Find(&marker), markerCopy);
    EXPECT_EQ(copies.Find(&part.GetChild(0)), &copy.GetChild(0));
    // The card is only the new parent and was not copied, so looking it up gives null.
    EXPECT_EQ(copies.Find(&card), nullptr);
    // The copied handle was set, so a creation that had already run would have recorded true.
    // Clearing it before switching on makes a late creation record false.
    markerCopy->inside.Reset();
    copy.SetActive(true);
    EXPECT_FALSE(markerCopy->sawValuesAtCreation) << "created only when switched on, after the caller's changes";
}

}  // namespace
