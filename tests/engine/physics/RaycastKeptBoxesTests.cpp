// Ray casts keep each box's world box between queries. Whatever moves, changes or goes between
// two queries, the hits must be those of the straightforward test over every box, worked out
// from scratch, in the same order (box creation order).

#include "engine/core/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using engine::BoxCollider;
using engine::Mat4;
using engine::Node;
using engine::Physics;
using engine::Vec3;
using engine::Vec4;

// Multiplies the local matrices up to the root on each call instead of asking the node for its
// world matrix, so a stale kept matrix cannot slip into the expected result. The parent stands on
// the left because a point passes through the child's transform first.
Mat4 FromScratch(const Node& node) {
    return node.parent() ? FromScratch(*node.parent()) * node.localMatrix() : node.localMatrix();
}

struct ReferenceHit {
    const BoxCollider* box;
    float distance;
};

/// Every box, in creation order, that is switched on and not flattened: the ray carried into the box's local space, a
/// slab test there.
std::vector<ReferenceHit> BruteForce(const std::vector<BoxCollider*>& boxes, Vec3 origin, Vec3 direction,
                                     float maxDistance) {
    std::vector<ReferenceHit> hits;
    const Vec3 unit = glm::normalize(direction);
    for (const BoxCollider* box : boxes) {
        if (!box->isActiveAndEnabled()) continue;
        const Mat4 world = FromScratch(box->node());
        // A scale of zero on one axis leaves a column of exact zeros in the matrix, so the
        // comparison with 0 needs no tolerance. Such a matrix has no inverse, so this check must
        // come before the next line.
        if (glm::determinant(glm::mat3(world)) == 0.0f) continue;  // flattened to nothing: never hit
        const Mat4 toLocal = glm::inverse(world);
        const Vec3 o(toLocal * Vec4(origin, 1.0f));
        // The zero in w keeps translation out of the direction. The local direction is
        // deliberately not normalized again: since the world direction has unit length, the slab
        // parameters are then world distances whatever the box's scale.
        const Vec3 d(toLocal * Vec4(unit, 0.0f));
        const Vec3 low = box->center() - box->size() * 0.5f, high = box->center() + box->size() * 0.5f;
        float enter = -1e30f, leave = 1e30f;
        for (int a = 0; a < 3; ++a) {
            // A ray parallel to this pair of faces would divide by zero. It either stays between
            // them, and the axis sets no bound, or it lies outside, and the entry is pushed beyond
            // any exit found on the other axes.
            if (d[a] == 0.0f) {
                if (o[a] < low[a] || o[a] > high[a]) enter = 1e30f;
                continue;
            }
            float t0 = (low[a] - o[a]) / d[a], t1 = (high[a] - o[a]) / d[a];
            // With a negative direction component the ray meets the high face first, so the two
            // are put in order.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        // The box is crossed if the last entry comes no later than the first exit. A negative
        // entry means the ray starts inside the box or beyond it, and neither counts as a hit.
        if (enter <= leave && enter >= 0 && enter <= maxDistance) hits.push_back({box, enter});
    }
    return hits;
}

TEST(RaycastKeptBoxesTest, HitsMatchTheBruteForceInOrderAfterEveryKindOfChange) {
    testing_support::TestWorld world;
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto randomVec = [&](float scale) { return Vec3(unit(random), unit(random), unit(random)) * scale; };
    Node& building = Node::Create("Building");
    building.localRotation = engine::EulerRotation(0, 30, 0);
    std::vector<Node*> sections;
    for (int s = 0; s < 4; ++s) {
        Node& section = building.CreateChild("Section");
        section.localPosition = randomVec(2);
        section.localRotation = engine::EulerRotation(randomVec(180));
        sections.push_back(&section);
    }
    std::vector<BoxCollider*> boxes;
    const auto addBox = [&](Node* parent) {
        Node& node = parent ? parent->CreateChild("Part") : Node::Create("Part");
        node.localPosition = randomVec(6);
        node.localRotation = engine::EulerRotation(randomVec(180));
        // Scales start at 0.4 and sizes at 0.3, so no box is flat until the step that flattens
        // some on purpose.
        node.localScale = Vec3(0.4f) + glm::abs(randomVec(1.5f));
        BoxCollider& box = node.AddComponent<BoxCollider>();
        box.SetSize(Vec3(0.3f) + glm::abs(randomVec(1)));
        // Appending on creation keeps this list in creation order, which is the order the hits are
        // compared in.
        boxes.push_back(&box);
    };
    // Every ninth box is a root, 34 of the 300. The others are spread over the four sections, so
    // boxes next to each other in creation order rarely share a parent.
    for (int i = 0; i < 300; ++i) addBox(i % 9 == 0 ? nullptr : sections[static_cast<std::size_t>(i) % 4]);

    const auto pick = [&] { return boxes[std::uniform_int_distribution<std::size_t>(0, boxes.size() - 1)(random)]; };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up: each works on the scene the previous ones left, so later rounds mix
    // boxes that are off, hidden, moved and flattened. The first changes nothing and checks the
    // very first queries.
    const Change changes[] = {
        {"nothing", [] {}},
        {"the building turned a quarter", [&] { building.localRotation *= engine::EulerRotation(0, 90, 0); }},
        {"a section moved", [&] { sections[1]->localPosition += Vec3(0.7f, 0, 0); }},
        {"a section scaled", [&] { sections[2]->localScale = Vec3(1.3f, 0.8f, 1.1f); }},
        {"parts moved and turned",
         [&] {
             for (int k = 0; k < 20; ++k) {
                 // The two calls pick separately, so usually one part is moved and a different one
                 // is turned.
                 pick()->node().SetPosition(randomVec(6));
                 pick()->node().localRotation = engine::EulerRotation(randomVec(180));
             }
         }},
        {"boxes resized and re-centred",
         [&] {
             for (int k = 0; k < 20; ++k) {
                 pick()->SetSize(Vec3(0.2f) + glm::abs(randomVec(2)));
                 pick()->SetCenter(randomVec(0.4f));
             }
         }},
        {"boxes switched off",
         [&] {
             for (int k = 0; k < 20; ++k) pick()->SetEnabled(false);
         }},
        {"a section hidden", [&] { sections[3]->SetActive(false); }},
        {"parts moved to another section",
         [&] {
             // Picks may come from the hidden section, and those parts become visible again under
             // the first one. Both values of the second argument are used in turn.
             for (int k = 0; k < 10; ++k) pick()->node().SetParent(sections[0], k % 2 == 0);
         }},
        {"parts flattened to nothing",
         [&] {
             for (int k = 0; k < 10; ++k) pick()->node().localScale = Vec3(1, 0, 1);
         }},
        {"boxes destroyed and new ones added",
         [&] {
             for (int k = 0; k < 15; ++k) {
                 BoxCollider* gone = pick();
                 gone->node().Destroy();
                 // Leaving the list at once keeps the same box from being picked and destroyed a
                 // second time. The remaining boxes keep their order.
                 std::erase(boxes, gone);
             }
             world.Step();  // the destroy pass frees them
             // New parts go to the first three sections, since the fourth is hidden by now and
             // boxes there could not be hit.
             for (int k = 0; k < 15; ++k) addBox(sections[static_cast<std::size_t>(k) % 3]);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        for (int r = 0; r < 40; ++r) {
            const Vec3 origin = randomVec(14);
            // Aims from a random origin at a point near the middle, so that many rays cross
            // something. The length is arbitrary, which also checks that the query normalizes the
            // direction.
            const Vec3 direction = (randomVec(3) - origin) * 0.5f;
            // Every fourth ray has no limit; the others reach between 8 and 48 units.
            const float maxDistance = r % 4 == 0 ? Physics::Infinity : 8.0f + 20.0f * (unit(random) + 1.0f);
            const std::vector<ReferenceHit> expected = BruteForce(boxes, origin, direction, maxDistance);
            const std::vector<engine::RaycastHit> actual = Physics::RaycastAll(origin, direction, maxDistance);
            // Stops the test on a different count, because the loop below indexes both lists with
            // the same number.
            ASSERT_EQ(actual.size(), expected.size()) << "ray " << r;
            for (std::size_t h = 0; h < actual.size(); ++h) {
                EXPECT_EQ(actual[h].collider, expected[h].box) << "ray " << r << ", hit " << h;
                EXPECT_NEAR(actual[h].distance, expected[h].distance, 1e-3f) << "ray " << r << ", hit " << h;
            }
        }
    }
}

}  // namespace
