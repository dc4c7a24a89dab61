// Rotations and node placement: the conventions every facing, drop test and camera rests on.

#include "engine/core/Rotation.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

namespace {

using engine::EulerAngles;
using engine::EulerRotation;
using engine::Node;
using engine::Quat;
using engine::Vec3;

// A tolerance of 0 is allowed and demands equal components, which the callers use for values that
// must be left untouched.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << glm::to_string(actual) << " vs " << glm::to_string(expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << glm::to_string(actual) << " vs " << glm::to_string(expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << glm::to_string(actual) << " vs " << glm::to_string(expected);
}

// Position, angles in degrees and scale are all relative to the parent; without one the node is a
// root and they are its world placement as well.
Node& Place(const char* name, Vec3 position, Vec3 euler, Vec3 scale, Node* parent = nullptr) {
    Node& node = parent ? parent->CreateChild(name) : Node::Create(name);
    node.localPosition = position;
    node.localRotation = EulerRotation(euler);
    node.localScale = scale;
    return node;
}

TEST(RotationTest, EulerReadBackIsNormalisedAndSnapped) {
    struct Row {
        Vec3 set;
        Vec3 read;
    };
    const Row rows[] = {
        {{0, -90, 0}, {0, 270, 0}},      {{0, 270, 0}, {0, 270, 0}},   {{0, 360, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},      {{0, 90, 0}, {0, 90, 0}},     {{0, 180, 0}, {0, 180, 0}},
        {{0, -180, 0}, {0, 180, 0}},     {{0, 450, 0}, {0, 90, 0}},    {{0, -270, 0}, {0, 90, 0}},
        {{0, 0, -90}, {0, 0, 270}},      {{30, -45, 0}, {30, 315, 0}}, {{10, 20, 30}, {10, 20, 30}},
        {{0, 359.99999f, 0}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(glm::to_string(row.set));
        // Whole degrees must come back exactly: facings are read back by truncation.
        const Vec3 read = EulerAngles(EulerRotation(row.set));
        // Equality is exact on purpose: a yaw of 269.99997 would pass a near check, yet truncates
        // to 269.
        EXPECT_EQ(read.x, row.read.x);
        EXPECT_EQ(read.y, row.read.y);
        EXPECT_EQ(read.z, row.read.z);
    }
}

TEST(RotationTest, ReadBackRebuildsTheSameRotation) {
    // At a pitch of 90, -90 or 270 degrees yaw and roll turn about the same axis, so many angle
    // triples describe one rotation. The test therefore compares the rebuilt rotation with the
    // first one instead of comparing the angles.
    const Vec3 rows[] = {{10, 20, 30}, {-35, 200, 75}, {89, 45, 10}, {90, 30, 20}, {-90, 120, 0}, {270, 10, 5}};
    for (const Vec3& euler : rows) {
        SCOPED_TRACE(glm::to_string(euler));
        const Quat q = EulerRotation(euler);
        const Vec3 read = EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        EXPECT_LT(engine::RotationAngle(EulerRotation(read), q), 0.05f);
    }
}

TEST(RotationTest, AxesFollowTheEngineConvention) {
    struct Row {
        Vec3 euler;
        Vec3 right, up, forward;
    };
    // Yaw of 90 takes forward from +z to +x. In the last row pitch 30 first tilts forward to (0,
    // -0.5, 0.866), and yaw -45 then swings it to (-0.612, -0.5, 0.612). Applying yaw before pitch
    // would give another direction.
    const Row rows[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {{0, -90, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{0, 180, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive pitch tilts forward downwards
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // Roll first, then pitch, then yaw: the hint ghost's direction.
        {{30, -45, 0}, {0.7071f, 0, 0.7071f}, {-0.3536f, 0.8660f, 0.3536f}, {-0.6124f, -0.5f, 0.6124f}},
    };
    testing_support::TestWorld world;
    for (const Row& row : rows) {
        SCOPED_TRACE(glm::to_string(row.euler));
        Node& node = Node::Create("Probe");
        node.SetEulerAngles(row.euler);
        ExpectNear(node.right(), row.right);
        ExpectNear(node.up(), row.up);
        ExpectNear(node.forward(), row.forward);
    }
}

TEST(RotationTest, TurnsComposedThroughParentsStillReadWholeDegrees) {
    testing_support::TestWorld world;
    Node& section = Place("Section", {}, {0, 90, 0}, Vec3(1));
    Node& part = Place("Part", {}, {0, 180, 0}, Vec3(1), &section);
    // World yaw adds up along the chain: 90 + 180 = 270. After the section turns to -90 it must
    // read 180 - 90 = 90 with the part's own 180 unchanged, so a world angle remembered from
    // before the parent's turn would fail.
    EXPECT_EQ(part.eulerAngles().y, 270.0f);
    section.SetLocalEulerAngles({0, -90, 0});
    EXPECT_EQ(part.eulerAngles().y, 90.0f);
    EXPECT_EQ(part.localEulerAngles().y, 180.0f);
}

TEST(RotationTest, AngleDotAndInterpolation) {
    struct AngleRow {
        Quat a, b;
        float degrees;
    };
    const Quat yaw90 = EulerRotation(0, 90, 0);
    // The angle has to come from the absolute dot product, because q and -q are the same rotation
    // although their dot is -1. The dot is the cosine of half the angle: 0.1 degrees gives about
    // 0.9999996 and counts as equal, while 0.2 degrees gives about 0.9999985 and is measured.
    const AngleRow angles[] = {
        {engine::IdentityRotation(), yaw90, 90},
        {engine::IdentityRotation(), EulerRotation(0, 180, 0), 180},
        {yaw90, -yaw90, 0},                                          // the same rotation written negated
        {engine::IdentityRotation(), EulerRotation(0, 0.1f, 0), 0},  // |dot| above 0.999999 counts as equal
        {engine::IdentityRotation(), EulerRotation(0, 0.2f, 0), 0.2f},
    };
    for (const AngleRow& row : angles) {
        SCOPED_TRACE(row.degrees);
        EXPECT_NEAR(engine::RotationAngle(row.a, row.b), row.degrees, 1e-2f);
    }
    EXPECT_NEAR(engine::RotationDot(yaw90, yaw90), 1.0f, 1e-6f);

    struct LerpRow {
        Vec3 from, to;
        float t;
        float yaw;
    };
    // From 0 to 350 the short way is -10 degrees, so halfway is -5, read back as 355; mixing the
    // plain angles would give 175. Values of t outside 0..1 stop at the nearer end.
    const LerpRow lerps[] = {
        {{0, 0, 0}, {0, 350, 0}, 0.5f, 355},  // the short way, through 0
        {{0, 10, 0}, {0, 90, 0}, 2.0f, 90},   // t clamped
        {{0, 10, 0}, {0, 90, 0}, -1.0f, 10},
    };
    for (const LerpRow& row : lerps) {
        SCOPED_TRACE(row.t);
        const Quat mixed = engine::RotationLerp(EulerRotation(row.from), EulerRotation(row.to), row.t);
        EXPECT_NEAR(EulerAngles(mixed).y, row.yaw, 1e-3f);
    }
}

TEST(RotationTest, VectorThresholds) {
    // The two offsets sit just inside and just outside a limit of 1e-5.
    EXPECT_TRUE(engine::NearlyEqual({1, 2, 3}, {1 + 0.9e-5f, 2, 3}));
    EXPECT_FALSE(engine::NearlyEqual({1, 2, 3}, {1 + 1.1e-5f, 2, 3}));
    // A vector of length 1e-5 is still treated as zero, while one of 2e-5 already becomes a full
    // unit vector, so callers get either exact zero or length 1.
    ExpectNear(engine::NormalizedOrZero({0, 1e-5f, 0}), {0, 0, 0}, 0);
    ExpectNear(engine::NormalizedOrZero({0, 2e-5f, 0}), {0, 1, 0}, 1e-6f);
    // The comparison scales with the values: 0.0005 apart at 1000 is equal, while 0.00001 apart at
    // 1 is not. No single fixed limit could give both results.
    EXPECT_TRUE(engine::Approximately(1000.0f, 1000.0005f));
    EXPECT_FALSE(engine::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(engine::Approximately(0.0f, 0.0f));
}

TEST(TransformTest, LossyScaleUnderRotatedNonUniformParents) {
    struct Row {
        const char* what;
        Vec3 parentEuler, parentScale;
        Vec3 childEuler, childScale;
        Vec3 lossy;
    };
    // The expected scale is the parent's stretch measured along the child's own axes. At 45
    // degrees to a stretch of 2 this is 0.5 * 2 + 0.5 * 1 = 1.5, not the length of the stretched
    // axis, about 1.58. The last row shows that a sign survives, which lengths alone would lose.
    const Row rows[] = {
        {"aligned child", {0, 90, 0}, {2, 1, 1}, {0, 0, 0}, {1, 1, 1}, {2, 1, 1}},
        {"child turned a quarter", {0, 0, 0}, {2, 1, 1}, {0, 90, 0}, {1, 1, 1}, {1, 1, 2}},
        {"child turned 45 degrees", {0, 0, 0}, {2, 1, 1}, {0, 45, 0}, {1, 1, 1}, {1.5f, 1, 1.5f}},
        {"own scale multiplies", {30, 0, 0}, {3, 3, 3}, {0, 0, 0}, {1, 2, 0.5f}, {3, 6, 1.5f}},
        {"negative parent scale", {0, 0, 0}, {-1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {-1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::TestWorld world;
        Node& parent = Place("Parent", {1, 2, 3}, row.parentEuler, row.parentScale);
        Node& child = Place("Child", {0, 1, 0}, row.childEuler, row.childScale, &parent);
        ExpectNear(child.lossyScale(), row.lossy);
    }
}

TEST(TransformTest, PointsAndDirections) {
    testing_support::TestWorld world;
    Node& parent = Place("Parent", {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    Node& child = Place("Child", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, &parent);
    // The offset is scaled, then turned, then moved: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0),
    // then (12, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});  // rotation only, no scale
    child.SetPosition({10, 4, 0});
    // Setting a world position runs the steps backwards: (10, 4, 0) less the parent's position is
    // (0, 4, 0), the turn leaves it as it is, and halving gives (0, 2, 0).
    ExpectNear(child.localPosition, {0, 2, 0});
    child.SetEulerAngles({0, 0, 0});
    // To face world zero under a parent turned by 90 the child needs -90 of its own, which reads
    // as 270.
    ExpectNear(child.localEulerAngles(), {0, 270, 0});
}

TEST(TransformTest, ReparentingKeepsOrDropsTheWorldPlacement) {
    struct Placement {
        Vec3 position, euler, scale;
    };
    struct Row {
        const char* what;
        Placement oldParent, newParent, child;
    };
    const Vec3 one(1);
    // In the turned row the child's x axis lies along the new parent's z and its z axis along the
    // parent's x. Keeping the world scale (1, 2, 3) under (2, 1, 4) thus needs a local scale of
    // (0.25, 2, 1.5); dividing axis by axis would give (0.5, 2, 0.75).
    const Row rows[] = {
        {"plain move", {{}, {}, one}, {{5, 0, 0}, {}, one}, {{1, 2, 3}, {}, one}},
        {"rotated and uniformly scaled",
         {{1, 1, 1}, {0, 90, 0}, {2, 2, 2}},
         {{-3, 2, 7}, {30, 45, 10}, Vec3(0.5f)},
         {{1, 0, 0}, {0, 90, 0}, {1, 2, 3}}},
        // The copy turned a quarter against a stretched thumbnail: its scale must not swap axes.
        {"turned against a stretched parent",
         {{}, {}, one},
         {{0, 0, -500}, {}, {2, 1, 4}},
         {{}, {0, 90, 0}, {1, 2, 3}}},
        {"stretched old parent", {{}, {0, 180, 0}, {3, 1, 1}}, {{}, {}, one}, {{2, 0, 0}, {}, one}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::TestWorld world;
        Node& oldParent = Place("Old", row.oldParent.position, row.oldParent.euler, row.oldParent.scale);
        Node& newParent = Place("New", row.newParent.position, row.newParent.euler, row.newParent.scale);
        // With a child already there, index 1 tells appending apart from inserting at the front.
        newParent.CreateChild("Sibling");
        Node& child = Place("Child", row.child.position, row.child.euler, row.child.scale, &oldParent);
        // The world placement is taken by value before the move, since afterwards the same calls
        // answer for the new parent.
        const Vec3 position = child.position();
        const Quat rotation = child.rotation();
        const Vec3 scale = child.lossyScale();

        child.SetParent(&newParent);
        EXPECT_EQ(child.parent(), &newParent);
        EXPECT_EQ(child.siblingIndex(), 1u);  // last child
        ExpectNear(child.position(), position, 1e-3f);
        EXPECT_LT(engine::RotationAngle(child.rotation(), rotation), 1e-2f);
        ExpectNear(child.lossyScale(), scale, 1e-3f);

        child.SetParent(nullptr);
        EXPECT_EQ(child.parent(), nullptr);
        ExpectNear(child.position(), position, 1e-3f);
        ExpectNear(child.lossyScale(), scale, 1e-3f);

        // The child is a root at this point, so these local values are also its world placement.
        // With keepWorld off they must stay bit for bit while the world position changes: in the
        // plain row (1, 2, 3) ends up at (6, 2, 3).
        const Vec3 localPosition = child.localPosition;
        const Vec3 localScale = child.localScale;
        child.SetParent(&newParent, /*keepWorld*/ false);
        ExpectNear(child.localPosition, localPosition, 0);
        ExpectNear(child.localScale, localScale, 0);
        ExpectNear(child.position(), newParent.TransformPoint(localPosition), 1e-3f);
    }
}

}  // namespace
