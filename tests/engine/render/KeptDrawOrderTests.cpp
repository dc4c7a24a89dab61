// A camera keeps its drawing order from frame to frame while it still holds. Whatever changes
// between two frames, the list must come out exactly as a fresh stable sort of the items would
// put it: queues, sorting orders, distances, ties in creation and sub-mesh order.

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
    if (opaqueA != opaqueB) return opaqueA;
    if (opaqueA) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance < b.distance;
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance > b.distance;
}

TEST(KeptDrawOrderTest, EveryFrameMatchesAFreshStableSort) {
    testing_support::TestWorld world;
    std::mt19937 random(5);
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
        renderer.SetSharedMaterial(materials[static_cast<std::size_t>(i) % 4]);
        renderer.SetSortingOrder(pickInt(0, 1));
        renderers.push_back(&renderer);
    }
    const auto pick = [&] { return renderers[static_cast<std::size_t>(pickInt(0, 79))]; };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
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
             pick()->SetEnabled(true);
         }},
        {"a renderer removed",
         [&] {
             engine::MeshRenderer* gone = pick();
             gone->node().Destroy();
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
            std::vector<DrawItem> expected = view.items;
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

}  // namespace
