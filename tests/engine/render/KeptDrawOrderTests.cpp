// A camera keeps its draw list, and its drawing order, from frame to frame while they still hold.
// Whatever changes between two frames, the list must come out exactly as a fresh one would: the
// same items, in the order a fresh stable sort puts them (queues, sorting orders, distances, ties
// in creation and sub-mesh order).

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using engine::DrawItem;
using engine::Vec3;

/// The drawing order written out plainly, for comparison.
bool PlainlyBefore(const DrawItem& a, const DrawItem& b) {
    const bool opaqueA = engine::RenderQueue::IsOpaque(a.queue), opaqueB = engine::RenderQueue::IsOpaque(b.queue);
    // Opaque items come before all transparent ones, whatever their sorting orders.
    if (opaqueA != opaqueB) return opaqueA;
    if (opaqueA) {
        // For opaque items the queue outranks the sorting order: queue 2000 with order 2 precedes
        // queue 2450 with order -1.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Nearest first. The comparison is strict, so equal items compare false both ways and a
        // stable sort leaves them in their incoming order.
        return a.distance < b.distance;
    }
    // Transparent items swap the first two keys: queue 3002 with order 0 precedes queue 3000 with
    // order 1. Distance then runs the other way, farthest first.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance > b.distance;
}

TEST(KeptDrawOrderTest, EveryFrameMatchesAFreshStableSort) {
    testing_support::TestWorld world;
    // A fixed seed repeats the same scene and changes on every run of one build. Another standard
    // library may turn the same engine values into different integers.
    std::mt19937 random(5);
    // Both ends are included.
    const auto pickInt = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    engine::Node& eye = engine::Node::Create("Eye");
    eye.localPosition = {0, 0, -20};
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    const int queues[] = {2000, 2450, 3000, 3002};
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int q : queues) {
        materials.push_back(engine::Material::Create(engine::Shader::Lit, "m"));
        materials.back()->SetRenderQueue(q);
    }
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 80; ++i) {
        engine::Node& node = engine::Node::Create("Part");
        node.localPosition = Vec3(pickInt(-3, 3), pickInt(-3, 3), pickInt(0, 4));  // many equal distances
        engine::MeshRenderer& renderer = node.AddComponent<engine::MeshRenderer>();
        renderer.mesh = box;
        // Each material serves 20 of the 80 parts, so changing one queue moves a whole group at
        // once.
        renderer.SetSharedMaterial(materials[static_cast<std::size_t>(i) % 4]);
        renderer.SetSortingOrder(pickInt(0, 1));
        renderers.push_back(&renderer);
    }
    // The upper bound fits only while all 80 renderers are in the vector. The removal shortens it
    // to 79, so no change after that one may pick.
    const auto pick = [&] { return renderers[static_cast<std::size_t>(pickInt(0, 79))]; };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each works on the scene the earlier ones left. The queue change takes
    // the second material from 2450 to 3001, which moves its parts from the opaque group to the
    // transparent one.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a few parts moved",
         [&] {
             for (int k = 0; k < 5; ++k) pick()->node().localPosition = Vec3(pickInt(-3, 3), 0, pickInt(0, 4));
         }},
        {"the camera moved",
         [&] {
             eye.localPosition = {2, 1, -15};
         }},
        {"sorting orders changed",
         [&] {
             for (int k = 0; k < 5; ++k) pick()->SetSortingOrder(pickInt(-1, 2));
         }},
        {"a queue changed", [&] { materials[1]->SetRenderQueue(3001); }},
        {"renderers switched off and on",
         [&] {
             for (int k = 0; k < 5; ++k) pick()->SetEnabled(false);
             // This pick is drawn afresh, so it may hit a renderer that was never switched off.
             pick()->SetEnabled(true);
         }},
        {"a renderer removed",
         [&] {
             engine::MeshRenderer* gone = pick();
             gone->node().Destroy();
             // Compares pointer values only and does not touch the renderer that was just
             // destroyed.
             std::erase(renderers, gone);
         }},
        {"nothing again", [] {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        world.Step();
        for (int pass = 0; pass < 2; ++pass) {  // a fresh order, then the kept one
            engine::CameraView view;
            world.engine().render().BuildView(camera, view);
            // The expected list starts from the view's own items, so this test checks their order,
            // not whether the right ones are present. The test further down compares against a
            // separately built list for that.
            std::vector<DrawItem> expected(view.items.begin(), view.items.end());
            // Puts the items in creation order first, since the view has already sorted them. The
            // stable sort then keeps that order for ties, as the drawing order promises.
            std::sort(expected.begin(), expected.end(), [](const DrawItem& a, const DrawItem& b) {
                return a.renderer->node().siblingIndex() < b.renderer->node().siblingIndex();  // creation order
            });
            std::stable_sort(expected.begin(), expected.end(), PlainlyBefore);
            ASSERT_EQ(view.items.size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k)
                EXPECT_EQ(view.items[k].renderer, expected[k].renderer) << "item " << k;
        }
    }
}

/// The draw list a camera that keeps nothing yet makes of the same scene from the same place.
std::vector<DrawItem> FreshList(testing_support::TestWorld& world, const engine::Camera& like) {
    engine::Node& eye = engine::Node::Create("Fresh eye");
    // World values are copied into local ones, which agrees because this node is created without a
    // parent.
    eye.localPosition = like.node().position();
    eye.localRotation = like.node().rotation();
    engine::Camera& fresh = eye.AddComponent<engine::Camera>();
    // Only the projection kind, the size and the culling mask are carried over. A test that
    // changes another camera setting that affects the list has to copy it here as well.
    fresh.orthographic = like.orthographic;
    fresh.orthographicSize = like.orthographicSize;
    fresh.cullingMask = like.cullingMask;
    engine::CameraView view;
    world.engine().render().BuildView(fresh, view);
    // Switched off first, so that the extra camera is out of drawing whenever the destruction
    // itself takes effect.
    eye.SetActive(false);
    eye.Destroy();
    return {view.items.begin(), view.items.end()};
}

TEST(KeptDrawOrderTest, AKeptListFollowsEveryChangeOfWhatItIsMadeFrom) {
    testing_support::TestWorld world;
    engine::Node& eye = engine::Node::Create("Eye");
    eye.localPosition = {0, 1, -20};
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    const std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
    // The same shape in a different object, so swapping it in shows only in the item's mesh
    // pointer.
    const std::shared_ptr<engine::Mesh> other = engine::Mesh::Box();
    const std::shared_ptr<engine::Material> glass = engine::Material::Create(engine::Shader::Lit, "glass");
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 6; ++i) {
        engine::Node& node = engine::Node::Create("Part");
        node.localPosition = Vec3(static_cast<float>(i), 0, static_cast<float>(i % 3));
        engine::MeshRenderer& renderer = node.AddComponent<engine::MeshRenderer>();
        renderer.mesh = box;
        // Parts 0, 2 and 4 share the glass material, while 1, 3 and 5 each get a wall of their
        // own.
        renderer.SetSharedMaterial(i % 2 == 0 ? glass : engine::Material::Create(engine::Shader::Lit, "wall"));
        renderers.push_back(&renderer);
    }
    engine::Node& section = engine::Node::Create("Section");
    // Part 5 now hangs under the section. Moving the section changes where that part is drawn
    // without touching its own local position, and the kept list has to notice.
    renderers[5]->node().SetParent(&section, false);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The order matters, because each change builds on the ones before. Part 3 goes to layer 5,
    // the camera stops seeing that layer, and the part moves while unseen; when the mask opens
    // again the list must hold it at (1, 2, 3), not where it was last drawn. Part 0 is used by
    // several entries and is destroyed last, since its pointer stays in the vector afterwards.
    const Change changes[] = {
        {"a part moved", [&] { renderers[0]->node().localPosition = Vec3(0, 0, 9); }},
        {"its parent moved", [&] { section.localPosition = Vec3(0, 0, -5); }},
        {"a renderer switched off", [&] { renderers[1]->SetEnabled(false); }},
        {"a node deactivated", [&] { renderers[2]->node().SetActive(false); }},
        {"a layer changed", [&] { renderers[3]->node().layer = 5; }},
        {"the camera stops seeing that layer", [&] { camera.cullingMask = ~engine::LayerBit(5); }},
        {"a part on that layer moved", [&] { renderers[3]->node().localPosition = Vec3(1, 2, 3); }},
        {"the camera sees it again", [&] { camera.cullingMask = engine::AllLayers; }},
        {"the part moved again", [&] { renderers[3]->node().localPosition = Vec3(-1, 0, 4); }},
        {"a mesh swapped", [&] { renderers[4]->mesh = other; }},
        {"a mesh taken away", [&] { renderers[4]->mesh = nullptr; }},
        {"shadow casting changed", [&] { renderers[0]->shadowCasting = engine::ShadowCasting::ShadowsOnly; }},
        {"shadow receiving changed", [&] { renderers[0]->receiveShadows = false; }},
        {"a shared material's queue changed", [&] { glass->SetRenderQueue(3000); }},
        {"a renderer's own material copy", [&] { renderers[0]->material()->SetRenderQueue(2500); }},
        {"materials replaced",
         [&] {
             renderers[3]->SetSharedMaterials({glass, glass});
         }},
        {"a sorting order changed", [&] { renderers[0]->SetSortingOrder(4); }},
        {"the camera moved", [&] { eye.localPosition = Vec3(3, 1, -20); }},
        {"the camera turned perspective", [&] { camera.orthographic = false; }},
        {"a renderer added",
         [&] {
             // The node is added after a list was kept, so this checks that the list grows and not
             // only that its existing items are refreshed.
             engine::Node& node = engine::Node::Create("Late");
             engine::MeshRenderer& renderer = node.AddComponent<engine::MeshRenderer>();
             renderer.mesh = box;
             renderer.SetSharedMaterial(glass);
         }},
        {"a part destroyed", [&] { renderers[0]->node().Destroy(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        engine::CameraView before;
        // The result itself is not read. The call makes sure the camera holds a list from before
        // the change, which could then go stale.
        world.engine().render().BuildView(camera, before);  // the list is kept from here
        change.apply();
        world.Step();
        engine::CameraView after;
        world.engine().render().BuildView(camera, after);
        // Built after the kept list, from the same state of the scene, so any difference comes
        // from what the camera kept.
        const std::vector<DrawItem> expected = FreshList(world, camera);
        // Stops this test on a size mismatch, before the loop could index past the end of the
        // shorter list.
        ASSERT_EQ(after.items.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(k);
            const DrawItem& a = after.items[k];
            const DrawItem& e = expected[k];
            EXPECT_EQ(a.renderer, e.renderer);
            EXPECT_EQ(a.mesh, e.mesh);
            EXPECT_EQ(a.material, e.material);
            EXPECT_EQ(a.subMesh, e.subMesh);
            // Matrices and distances are compared exactly, with no tolerance: both cameras stand
            // in the same place and see the same parts, so a kept value must equal a newly
            // computed one.
            EXPECT_EQ(a.world, e.world);
            EXPECT_EQ(a.layer, e.layer);
            EXPECT_EQ(a.queue, e.queue);
            EXPECT_EQ(a.sortingOrder, e.sortingOrder);
            EXPECT_EQ(a.distance, e.distance);
            EXPECT_EQ(a.shadowCasting, e.shadowCasting);
            EXPECT_EQ(a.receiveShadows, e.receiveShadows);
        }
    }
}

}  // namespace
