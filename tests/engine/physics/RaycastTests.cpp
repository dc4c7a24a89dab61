// Ray casts against box hit volumes: the hover and drop tests of a dragged part look at every
// box the ray crosses, so each box crossed must be reported once and nothing else.

#include "engine/core/Rotation.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using engine::BoxCollider;
using engine::Node;
using engine::Physics;
using engine::Vec3;

using NameSet = std::set<std::string>;

// Reduces hits to their names and loses their order. A name that turns up twice fails the test, so
// a box reported twice is noticed; in return, boxes that can be hit in the same query need
// different names.
NameSet HitNames(const std::vector<engine::RaycastHit>& hits) {
    NameSet names;
    for (const auto& hit : hits) EXPECT_TRUE(names.insert(hit.node->name).second) << hit.node->name << " twice";
    return names;
}

// Compares by the length of the difference. The bound is inclusive, so a tolerance of 0 asks for
// exact equality.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_LE(glm::length(actual - expected), tolerance)
        << glm::to_string(actual) << " vs " << glm::to_string(expected);
}

// Googletest builds a new fixture object for each test, so each one starts with its own world and
// no boxes left by another.
class RaycastTest : public testing::Test {
protected:
    /// A node with a box volume of the given local size on its origin.
    BoxCollider& Spot(const char* name, Vec3 position, Vec3 euler = {}, Vec3 scale = Vec3(1), Vec3 size = Vec3(1),
                      Node* parent = nullptr) {
        Node& node = parent ? parent->CreateChild(name) : Node::Create(name);
        node.localPosition = position;
        node.localRotation = engine::EulerRotation(euler);
        node.localScale = scale;
        // The size is local, so the node's scale multiplies it: size 1 under scale 6 spans 6
        // units. Setting it explicitly also replaces the size the box chose for itself when it was
        // added.
        BoxCollider& box = node.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // Casts from (x, 0, 0) towards +z. With boxes placed at different z, x alone decides which of
    // them are crossed.
    NameSet CastAlongZ(float x, float maxDistance = Physics::Infinity) {
        return HitNames(Physics::RaycastAll({x, 0, 0}, {0, 0, 1}, maxDistance));
    }

    testing_support::TestWorld world;
};

TEST_F(RaycastTest, ReportsEveryBoxCrossedUnderAnyTransform) {
    // The ray runs along +z at x = 0; each box is placed so that only its transform decides.
    Spot("Plain", {0, 0, 10});
    // Spans x from 1.5 to 2.5, so the ray at x = 0 passes by.
    Spot("Missed beside", {2, 0, 10});
    Spot("Stretched sideways", {2.4f, 0, 20}, {}, {6, 1, 1});                  // reaches x = -0.6
    Spot("Turned to reach", {2.4f, 0, 30}, {0, 90, 0}, {1, 1, 1}, {1, 1, 6});  // long side now along x
    Spot("Turned away", {2.4f, 0, 40}, {0, 90, 0}, {1, 1, 1}, {6, 1, 1});      // long side now along z
    Spot("Diagonal", {0.6f, 0, 50}, {0, 45, 0});  // a corner reaches 0.707 sideways, a face only 0.5
    // The turned corner reaches 0.707 sideways, and 0.75 - 0.707 still leaves a gap of about 0.04.
    Spot("Diagonal too far", {0.75f, 0, 60}, {0, 45, 0});
    Node& rig = Node::Create("Rig");
    rig.localPosition = {10, 0, 70};
    rig.localRotation = engine::EulerRotation(0, -90, 0);
    rig.localScale = {2, 2, 2};
    // The local offset (0, 0, 5) is doubled by the rig's scale, turned by -90 degrees into (-10,
    // 0, 0) and added to (10, 0, 70). Scale, rotation and translation all have to be applied in
    // that order for the ray to meet it.
    Spot("Nested", {0, 0, 5}, {}, Vec3(1), Vec3(1), &rig);         // world (0, 0, 70)
    Spot("Nested beside", {0, 2, 5}, {}, Vec3(1), Vec3(1), &rig);  // world y = 4
    Spot("Behind the origin", {0, 0, -10});

    EXPECT_EQ(CastAlongZ(0), (NameSet{"Plain", "Stretched sideways", "Turned to reach", "Diagonal", "Nested"}));
}

TEST_F(RaycastTest, LeavesOutWhatCannotBeHit) {
    Spot("Hit", {0, 0, 10});
    Spot("Switched off", {0, 0, 11}).SetEnabled(false);
    Node& lockedTab = Node::Create("Locked tab");
    lockedTab.SetActive(false);
    Spot("Inside hidden tab", {0, 0, 12}, {}, Vec3(1), Vec3(1), &lockedTab);
    Spot("Ignored layer", {0, 0, 13}).node().layer = engine::LayerTable::IgnoreRaycast;
    // Spans -2 to 2 on each axis, so the ray starts inside. Only boxes entered from outside are
    // reported.
    Spot("Around the origin", {0, 0, 0}, {}, Vec3(1), {4, 4, 4});
    Spot("Too far", {0, 0, 100});
    // Its front face lies at 50.5 - 0.5 = 50, a number that floats hold exactly, so this checks
    // that the limit is inclusive.
    Spot("Entered at the limit", {0, 0, 50.5f});  // entry at exactly 50

    EXPECT_EQ(CastAlongZ(0, 50), (NameSet{"Hit", "Entered at the limit"}));
    // An explicit mask can select the ignored layer; the default mask never does.
    EXPECT_EQ(
        HitNames(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50, engine::LayerBit(engine::LayerTable::IgnoreRaycast))),
        (NameSet{"Ignored layer"}));
    // A zero direction cannot be normalized, and a negative distance reaches nothing. Both must
    // give an empty result.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 50).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, -1).empty());
}

TEST_F(RaycastTest, HitPointDistanceAndNormal) {
    constexpr float Cos30 = 0.8660254f;
    // The turned front face still lies 1 unit from the centre along its normal. Measured along the
    // ray that is 1 / cos 30 = 1.155, so the distance is about 8.845.
    constexpr float TiltedFront = 10 - 1 / Cos30;                 // a 2-unit box turned 30 degrees, hit square on
    // The neighbouring face has the normal (cos 30, 0, -0.5), also 1 unit from the centre. At x =
    // 0.5 this gives 0.433 - 0.5 * (z - 10) = 1, so z is about 8.866. The ray off to the side must
    // therefore report this face and not the front one.
    constexpr float TiltedSide = 10 - (1 - 0.5f * Cos30) / 0.5f;  // the same box hit 0.5 to the side
    const Vec3 aside(0.5f, 0, 0);
    struct Row {
        const char* what;
        Vec3 position, euler, scale, size;
        Vec3 origin, direction;
        float distance;
        Vec3 normal;
    };
    // "direction not unit" repeats the first row with a direction of length 7 and still expects 9,
    // so distances are in world units. In "from above" the scale stretches the height to 3, which
    // puts the top at 1.5 and the hit 8.5 below the start.
    const Row rows[] = {
        {"front face", {0, 0, 10}, {}, Vec3(1), {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"direction not unit", {0, 0, 10}, {}, Vec3(1), {2, 2, 2}, {0, 0, 0}, {0, 0, 7}, 9, {0, 0, -1}},
        {"from above", {0, 0, 0}, {}, {1, 3, 1}, {1, 1, 1}, {0.2f, 10, 0}, {0, -1, 0}, 8.5f, {0, 1, 0}},
        {"turned a quarter", {0, 0, 10}, {0, 90, 0}, Vec3(1), {4, 1, 1}, {0, 0, 0}, {0, 0, 1}, 8, {0, 0, -1}},
        {"tilted face", {0, 0, 10}, {0, 30, 0}, Vec3(1), {2, 2, 2}, {}, {0, 0, 1}, TiltedFront, {-0.5f, 0, -Cos30}},
        {"tilted side", {0, 0, 10}, {0, 30, 0}, Vec3(1), {2, 2, 2}, aside, {0, 0, 1}, TiltedSide, {Cos30, 0, -0.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world for each row, so the box of the row before cannot add a second hit.
        testing_support::TestWorld fresh;
        BoxCollider& box = Spot("Box", row.position, row.euler, row.scale, row.size);
        const auto hits = Physics::RaycastAll(row.origin, row.direction, 100);
        ASSERT_EQ(hits.size(), 1u);
        const auto& hit = hits[0];
        EXPECT_EQ(hit.collider, &box);
        EXPECT_EQ(hit.node, &box.node());
        ExpectNear(hit.point, row.origin + glm::normalize(row.direction) * hit.distance);
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
        // The normal has to face against the ray, that is, out of the face through which the ray
        // enters.
        EXPECT_LT(glm::dot(hit.normal, row.direction), 0.0f);
        // The point lies on the box's surface, on the face the normal names.
        const Vec3 local = box.node().InverseTransformPoint(hit.point) / (row.size * 0.5f);
        const float largest = std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)});
        EXPECT_NEAR(largest, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.distance, row.distance, 1e-4f);
        ExpectNear(hit.normal, row.normal);
    }
}

// No step runs between a change and the query after it, except where an object has to be freed. A
// query must therefore notice changes itself and not wait for the next frame.
TEST_F(RaycastTest, ChangesShowInTheVeryNextQuery) {
    BoxCollider& spot = Spot("Spot", {0, 0, 10});
    Spot("Other", {0, 0, 20});
    world.Step();
    // This first query lets the ray cast keep whatever it keeps, so the changes below meet data
    // that already exists.
    EXPECT_EQ(CastAlongZ(0), (NameSet{"Spot", "Other"}));

    spot.SetEnabled(false);  // a part's spot disabled when the part starts its flight
    EXPECT_EQ(CastAlongZ(0), (NameSet{"Other"}));
    spot.SetEnabled(true);
    spot.node().localPosition = {5, 0, 10};
    EXPECT_EQ(CastAlongZ(0), (NameSet{"Other"}));
    EXPECT_EQ(CastAlongZ(5), (NameSet{"Spot"}));

    // Destroyed: still there for the rest of the frame, gone afterwards.
    spot.node().Destroy();
    EXPECT_EQ(CastAlongZ(5), (NameSet{"Spot"}));
    world.Step();
    EXPECT_TRUE(CastAlongZ(5).empty());
    // Added after the step and queried at once, so a new box must be found without another frame
    // passing.
    Spot("New", {5, 0, 30});
    EXPECT_EQ(CastAlongZ(5), (NameSet{"New"}));
}

// Straightforward reference: the ray taken into the box's space through the full inverse world
// matrix, then the slab test. The fast path must find exactly these boxes at these distances.
std::map<const BoxCollider*, float> ReferenceHits(const std::vector<BoxCollider*>& boxes, Vec3 origin, Vec3 direction,
                                                  float maxDistance) {
    std::map<const BoxCollider*, float> hits;
    // With unit length the entry parameter below is a distance in world units, which the limit and
    // the comparison need.
    direction = glm::normalize(direction);
    for (const BoxCollider* box : boxes) {
        const engine::Mat4 toLocal = glm::inverse(box->node().worldMatrix());
        const Vec3 o = Vec3(toLocal * engine::Vec4(origin, 1));
        const Vec3 d = Vec3(toLocal * engine::Vec4(direction, 0));
        const Vec3 low = box->center() - box->size() * 0.5f, high = box->center() + box->size() * 0.5f;
        float enter = -1e30f, leave = 1e30f;
        for (int i = 0; i < 3; ++i) {
            // Gives the parameters at which the ray meets the two faces of this axis. A negative
            // component swaps them, which the min and max below put right.
            const float a = (low[i] - o[i]) / d[i], b = (high[i] - o[i]) / d[i];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        }
        // The same rule as in the query: the entry must lie at or after the origin and within the
        // limit, so a box around the origin is left out.
        if (enter <= leave && enter >= 0 && enter <= maxDistance) hits[box] = enter;
    }
    return hits;
}

TEST_F(RaycastTest, MatchesTheStraightforwardTestOnARandomBuilding) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto randomVec = [&](float scale) { return Vec3(unit(random), unit(random), unit(random)) * scale; };
    Node& building = Node::Create("Building");
    building.localRotation = engine::EulerRotation(0, 30, 0);
    building.localScale = {1.5f, 1.5f, 1.5f};
    std::vector<Node*> sections;
    for (int s = 0; s < 4; ++s) {
        Node& section = building.CreateChild("Section");
        section.localRotation = engine::EulerRotation(randomVec(180));
        // Uneven scales from 1 to 2 above turned parts shear the boxes, so a shortcut that treats
        // a world matrix as rotation plus scale would give wrong distances here.
        section.localScale = Vec3(1) + glm::abs(randomVec(1));
        sections.push_back(&section);
    }
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 400; ++i) {
        // Parts of different sections interleaved, some a level deeper, some roots.
        Node* parent = i % 7 == 0 ? nullptr : sections[static_cast<std::size_t>(i) % sections.size()];
        // The section must already have a child. Boxes 1 to 4 see to that, one in each section,
        // before box 5 is the first to go a level deeper; box 0 is a root.
        if (i % 5 == 0 && parent) parent = &parent->GetChild(0);
        boxes.push_back(&Spot("Part", randomVec(8), randomVec(180), Vec3(0.3f) + glm::abs(randomVec(2)),
                              Vec3(0.2f) + glm::abs(randomVec(1)), parent));
        // Moves the volume off the node's origin, so the centre has to be part of the ray test as
        // well.
        boxes.back()->SetCenter(randomVec(0.5f));
    }
    for (int r = 0; r < 60; ++r) {
        SCOPED_TRACE(r);
        const Vec3 origin = randomVec(15);
        const Vec3 direction = (randomVec(4) - origin) * 0.3f;  // towards the middle, not unit length
        // Limits run from 5 to 65, so some boxes on the line lie too far away.
        const float maxDistance = 5.0f + 30.0f * (unit(random) + 1.0f);
        const auto expected = ReferenceHits(boxes, origin, direction, maxDistance);
        std::map<const BoxCollider*, float> actual;
        for (const auto& hit : Physics::RaycastAll(origin, direction, maxDistance)) actual[hit.collider] = hit.distance;
        ASSERT_EQ(actual.size(), expected.size());
        for (const auto& [box, distance] : expected) {
            // Equal counts together with each expected box being present mean that both sets are
            // the same. The check also has to come before the lookup below, which would insert a
            // zero distance for a missing box.
            ASSERT_EQ(actual.count(box), 1u);
            EXPECT_NEAR(actual[box], distance, 1e-3f);
        }
    }
}

TEST_F(RaycastTest, PointerRayFromTheCameraFindsTheBoxUnderIt) {
    engine::Screen::SetSize(720, 1280);
    Node& eye = Node::Create("Level Camera");
    eye.localPosition = {0, 0, -20};
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8;
    // The box is placed with the camera's own conversion of pixel (600, 200) at depth 20, so the
    // test works without stating the scale of the view. What it checks is that the pointer ray
    // agrees with that conversion.
    const Vec3 under = camera.ScreenToWorldPoint({600, 200, 20});
    Spot("Under the finger", under);
    Spot("Elsewhere", {0, 0, 0});
    const engine::Ray ray = camera.ScreenPointToRay(engine::Vec2(600, 200));
    EXPECT_EQ(HitNames(Physics::RaycastAll(ray, 100)), (NameSet{"Under the finger"}));
}

TEST(BoxColliderTest, FitsTheMeshBoundsWhenAdded) {
    testing_support::TestWorld world;
    struct Row {
        const char* what;
        bool withMesh, active;
        Vec3 center, size;
    };
    const Row rows[] = {
        {"mesh on an active node", true, true, {0, 0, 0}, {2, 1, 3}},
        {"mesh on a hidden node", true, false, {0, 0, 0}, {2, 1, 3}},
        {"no mesh", false, true, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Node& node = Node::Create(row.what);
        node.SetActive(row.active);
        // The mesh must be in place before the box is added, because the box takes its size from
        // the mesh at that moment.
        if (row.withMesh) node.AddComponent<engine::MeshRenderer>().mesh = engine::Mesh::Box({2, 1, 3});
        BoxCollider& box = node.AddComponent<BoxCollider>();
        // A tolerance of 0 asks for the exact bounds. Without a mesh the box falls back to a unit
        // cube on the origin.
        ExpectNear(box.center(), row.center, 0);
        ExpectNear(box.size(), row.size, 0);
    }

    // Geometry off the node's origin moves the fitted box's centre with it.
    engine::MeshData data;
    // The corners span 0 to 4, 0 to 2 and 0 to 0, so the centre of the bounds is (2, 1, 0), away
    // from the node's origin.
    data.positions = {{0, 0, 0}, {0, 2, 0}, {4, 0, 0}};
    data.indices = {0, 1, 2};
    Node& node = Node::Create("Offset");
    node.AddComponent<engine::MeshRenderer>().mesh = std::make_shared<engine::Mesh>(data, "Shard");
    BoxCollider& box = node.AddComponent<BoxCollider>();
    ExpectNear(box.center(), {2, 1, 0}, 0);
    // The sign of a size is dropped, so -1 is kept as 1 and the low side of the box stays below
    // the high side.
    box.SetSize({-1, 2, 3});
    ExpectNear(box.size(), {1, 2, 3}, 0);
    ExpectNear(box.center(), {2, 1, 0}, 0);  // setting the size keeps the fitted centre
}

}  // namespace
