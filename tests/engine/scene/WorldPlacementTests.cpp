// World placements are kept between reads: every way of changing a local value, of the node or of
// an ancestor, and every re-parenting must show in the next read, exactly as if it were worked
// out from scratch.

#include "engine/core/Rotation.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

/// Reads its node's placement while it is being told it changed, as a box volume or an interface
/// element may: the read makes the node (and its ancestors) fresh in the middle of the marking.
class EagerReader : public engine::Component {
public:
    EagerReader() { watchesPlacement = true; }

private:
    void OnPlacementChanged() override { (void)node().worldMatrix(); }
};

// A change marks the node's subtree stale and skips every node found stale already, which holds
// only while a stale node's descendants are all stale. Reads in any order (each freshens a node
// and its ancestors), changes, re-parentings and readers inside the marking keep it: any node
// left fresh under a stale one would show an old placement in a later read.
TEST(WorldPlacementTest, ReadsAndChangesInAnyOrderAlwaysReadAsFromScratch) {
    testing_support::TestWorld world;
    std::vector<Node*> nodes{&Node::Create("Root")};
    for (int i = 1; i < 24; ++i) {
        Node& node = nodes[static_cast<std::size_t>(i - 1) / 2]->CreateChild("Node" + std::to_string(i));
        if (i % 5 == 0) node.AddComponent<EagerReader>();
        nodes.push_back(&node);
    }
    uint32_t state = 7;
    const auto next = [&state](uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    const auto isAncestorOrSelf = [](const Node* maybe, const Node* of) {
        for (const Node* n = of; n != nullptr; n = n->parent())
            if (n == maybe) return true;
        return false;
    };
    for (int step = 0; step < 4000; ++step) {
        Node& node = *nodes[next(static_cast<uint32_t>(nodes.size()))];
        switch (next(6)) {
        case 0:
        case 1:
            ExpectNear(node.worldMatrix(), FromScratch(node), "world");
            break;
        case 2:
            node.localPosition = Vec3(static_cast<float>(next(7)), 1.0f, -static_cast<float>(next(5)));
            break;
        case 3:
            node.localRotation = engine::EulerRotation(0, static_cast<float>(next(360)), 0);
            break;
        case 4:
            node.localScale = Vec3(0.5f + static_cast<float>(next(4)) * 0.5f);
            break;
        default: {
            Node& other = *nodes[next(static_cast<uint32_t>(nodes.size()))];
            if (!isAncestorOrSelf(&node, &other)) node.SetParent(&other, next(2) == 0);
        }
        }
        if (HasFailure()) FAIL() << "after step " << step;
    }
    for (Node* node : nodes) ExpectNear(node->worldMatrix(), FromScratch(*node), node->name.c_str());
}

}  // namespace
