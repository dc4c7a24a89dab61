// World placements are kept between reads: every way of changing a local value, of the node or of
// an ancestor, and every re-parenting must show in the next read, exactly as if it were worked
// out from scratch.

#include "engine/core/Rotation.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Mat4;
using engine::Node;
using engine::Quat;
using engine::Vec3;

Mat4 FromScratch(const Node& node) {
    return node.parent() ? FromScratch(*node.parent()) * node.localMatrix() : node.localMatrix();
}

Quat RotationFromScratch(const Node& node) {
    return node.parent() ? RotationFromScratch(*node.parent()) * node.localRotation : node.localRotation.value();
}

void ExpectNear(const Mat4& actual, const Mat4& expected, const char* what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

struct Chain {
    Node& root;
    Node& middle;
    Node& leaf;
    Node& other;
};

TEST(WorldPlacementTest, EveryChangeShowsInTheNextReadOfTheSubtree) {
    struct Row {
        const char* change;
        std::function<void(Chain&)> apply;
    };
    const Row rows[] = {
        {"root position assigned", [](Chain& c) { c.root.localPosition = Vec3(3, -2, 5); }},
        {"root position +=", [](Chain& c) { c.root.localPosition += Vec3(0, 1, 0); }},
        {"middle rotation *=", [](Chain& c) { c.middle.localRotation *= engine::EulerRotation(0, 90, 0); }},
        {"middle scale assigned", [](Chain& c) { c.middle.localScale = Vec3(2, 1, 0.5f); }},
        {"leaf scale *=", [](Chain& c) { c.leaf.localScale *= 3.0f; }},
        {"root world Euler angles", [](Chain& c) { c.root.SetEulerAngles(Vec3(10, 20, 30)); }},
        {"middle world position", [](Chain& c) { c.middle.SetPosition(Vec3(-4, 4, 1)); }},
        {"middle world rotation", [](Chain& c) { c.middle.SetRotation(engine::EulerRotation(0, -45, 0)); }},
        {"middle local Euler angles", [](Chain& c) { c.middle.SetLocalEulerAngles(Vec3(0, 0, 90)); }},
        {"middle moved keeping locals", [](Chain& c) { c.middle.SetParent(&c.other, false); }},
        {"leaf moved keeping its world", [](Chain& c) { c.leaf.SetParent(&c.other, true); }},
        {"middle made a root", [](Chain& c) { c.middle.SetParent(nullptr, false); }},
        {"other changed after the move",
         [](Chain& c) {
             c.leaf.SetParent(&c.other, false);
             (void)c.leaf.worldMatrix();
             c.other.localPosition = Vec3(9, 9, 9);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        testing_support::TestWorld world;
        Node& root = Node::Create("Root");
        root.localPosition = Vec3(1, 2, 3);
        root.localRotation = engine::EulerRotation(0, 30, 0);
        Node& middle = root.CreateChild("Middle");
        middle.localPosition = Vec3(0, 1, 0);
        middle.localScale = Vec3(1.5f);
        Node& leaf = middle.CreateChild("Leaf");
        leaf.localPosition = Vec3(0.5f, 0, -1);
        leaf.localRotation = engine::EulerRotation(15, 0, 0);
        Node& other = Node::Create("Other");
        other.localPosition = Vec3(-7, 0, 2);
        other.localRotation = engine::EulerRotation(0, 0, 40);
        Chain chain{root, middle, leaf, other};
        // Read everything once, so every placement is kept before the change.
        for (Node* node : {&root, &middle, &leaf, &other}) {
            (void)node->worldMatrix();
            (void)node->worldToLocalMatrix();
            (void)node->rotation();
        }
        row.apply(chain);
        for (Node* node : {&root, &middle, &leaf, &other}) {
            SCOPED_TRACE(node->name);
            ExpectNear(node->worldMatrix(), FromScratch(*node), "world");
            ExpectNear(node->worldToLocalMatrix(), glm::inverse(FromScratch(*node)), "inverse");
            const Quat rotation = RotationFromScratch(*node);
            EXPECT_NEAR(std::abs(glm::dot(node->rotation(), rotation)), 1.0f, 1e-5f);
            const Vec3 position = Vec3(FromScratch(*node)[3]);
            EXPECT_NEAR(glm::distance(node->position(), position), 0.0f, 1e-4f);
        }
    }
}

}  // namespace
