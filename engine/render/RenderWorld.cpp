/*
 * Turns the registered cameras, renderers and lights into one CameraView per camera and passes it
 * to the back-end. RenderFrame and RenderCamera both go through BuildView, which copies the
 * camera's settings, then reuses the draw list kept on the camera or has GatherItems work out a
 * new one. The camera also keeps the candidates picked by layer and the last sorted order, each
 * with its own test for being stale. GatherItems reads the position and forward from the view, so
 * BuildView must fill these in first.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

// Opaque queues first, near to far (depth testing rejects what is hidden behind); then the
// transparent ones, where the sorting order outranks the queue, far to near so blending layers
// correctly. The stable sort keeps creation order, then sub-mesh order, among equals.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    const bool opaqueA = RenderQueue::IsOpaque(a.queue), opaqueB = RenderQueue::IsOpaque(b.queue);
    if (opaqueA != opaqueB) return opaqueA;
    if (opaqueA) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance < b.distance;
    }
    // Here an item in queue 3000 with sorting order 1 draws after one in queue 4000 with order 0;
    // among opaque items the queue would decide first.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance > b.distance;
}

}  // namespace

void RenderWorld::GatherItems(const Camera& camera, const CameraView& view, std::vector<DrawItem>& items) {
    gathered.clear();
    Camera::KeptList& picked = camera.kept;
    const std::vector<Renderer*>& every = rendererList.all();
    // The candidates depend on membership, layers and the mask alone. Whether a renderer is active
    // or has a mesh is not part of this key, so the loop below tests both on each gather.
    if (!picked.candidatesPicked || picked.candidatesMembership != rendererList.membershipChanges() ||
        picked.candidatesLayers != LayerAssignments() || picked.candidatesMask != camera.cullingMask) {
        picked.candidates.clear();
        for (Renderer* renderer : every)
            if (InLayerMask(camera.cullingMask, renderer->node().layer)) picked.candidates.push_back(renderer);
        picked.candidatesMembership = rendererList.membershipChanges();
        picked.candidatesLayers = LayerAssignments();
        picked.candidatesMask = camera.cullingMask;
        picked.candidatesPicked = true;
    }
    for (Renderer* renderer : picked.candidates) {
        if (!renderer->isActiveAndEnabled()) continue;
        const Node& node = renderer->node();
        const Mesh* mesh = renderer->drawnMesh();
        if (mesh == nullptr) continue;
        const auto& slots = renderer->sharedMaterials();
        // Slots and sub-meshes pair up by index and the surplus of either is dropped: three
        // sub-meshes with two slots give at most two items.
        const std::size_t drawn = std::min(mesh->subMeshCount(), slots.size());
        if (drawn == 0) continue;

        const Mat4 world = node.worldMatrix();
        // Distance is taken to the centre of the mesh bounds, not to the node's origin. It is
        // worked out once per renderer, so sub-meshes with the same queue tie and fall back to
        // their index.
        const Vec3 centre = Vec3(world * Vec4(mesh->bounds().center, 1.0f));
        const float distance =
            camera.orthographic ? glm::dot(centre - view.position, view.forward) : glm::length(centre - view.position);
        for (std::size_t i = 0; i < drawn; ++i) {
            const Material* material = slots[i].get();
            if (material == nullptr) continue;
            DrawItem item;
            item.renderer = renderer;
            item.mesh = mesh;
            item.subMesh = i;
            item.material = material;
            item.world = world;
            item.layer = node.layer;
            item.queue = material->renderQueue();
            item.sortingOrder = renderer->sortingOrder();
            item.distance = distance;
            item.shadowCasting = renderer->shadowCasting;
            item.receiveShadows = renderer->receiveShadows;
            gathered.push_back(item);
        }
    }

    // Stable sort by DrawsBefore, kept from the last frame while it still holds: in a frame where
    // nothing moved the kept order is checked, not sorted again.
    std::vector<uint32_t>& order = camera.drawOrder;
    // The index breaks ties, so no two entries compare equal and the plain std::sort gives the
    // stable result.
    const auto before = [this](uint32_t a, uint32_t b) {
        if (DrawsBefore(gathered[a], gathered[b])) return true;
        return !DrawsBefore(gathered[b], gathered[a]) && a < b;
    };
    // With the same size the old order still holds each index once, so testing neighbours is
    // enough to prove the whole list sorted. Distances 5 and 2 in an opaque queue give the order
    // 1, 0, which stays valid until the nearer one changes.
    bool kept = order.size() == gathered.size();
    for (std::size_t k = 1; kept && k < order.size(); ++k) kept = before(order[k - 1], order[k]);
    if (!kept) {
        order.resize(gathered.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<uint32_t>(k);
        std::sort(order.begin(), order.end(), before);
    }
    items.resize(gathered.size());
    for (std::size_t k = 0; k < order.size(); ++k) items[k] = gathered[order[k]];
}

void RenderWorld::BuildView(const Camera& camera, CameraView& view) {
    const Node& eye = camera.node();
    view.camera = &camera;
    view.target = camera.targetTexture.get();
    view.pixelWidth = camera.pixelWidth();
    view.pixelHeight = camera.pixelHeight();
    view.view = camera.viewMatrix();
    view.projection = camera.projectionMatrix();
    view.position = eye.position();
    view.forward = eye.forward();
    view.orthographic = camera.orthographic;
    view.clear = camera.clearFlags;
    view.background = camera.backgroundColor;
    view.sky = camera.sky;
    view.backgroundTint = camera.backgroundTint;

    Camera::KeptList& kept = camera.kept;
    // Read before gathering, so that a change counted while the list is being built leaves the
    // list stale instead of passing unnoticed.
    const uint64_t changes = DrawInputChanges();
    view.items = DrawItems();  // the view's hold on the last list goes first
    // Position, forward and the projection kind are compared because the sort distances come from
    // them. The rest of the projection may change freely: the gather does not cull against the
    // view volume.
    if (kept.items && !DrawInputsChangedSince(kept.changes, camera.cullingMask) && kept.position == view.position &&
        kept.forward == view.forward && kept.orthographic == camera.orthographic &&
        kept.cullingMask == camera.cullingMask) {
        view.items = DrawItems(kept.items);
    } else {
        // A list still held by the back-end's copy of a view is left to it; of the two kept, one
        // is usually free again.
        if (kept.items && kept.items.use_count() > 1) std::swap(kept.items, kept.spare);
        // A use count of 1 means that only this camera holds the list, so it can be overwritten in
        // place. If the back-end keeps a copy of just the latest view, two lists take turns: A is
        // held while B is filled, then B is held while A is refilled.
        if (!kept.items || kept.items.use_count() > 1) kept.items = std::make_shared<std::vector<DrawItem>>();
        GatherItems(camera, view, *kept.items);
        kept.changes = changes;
        kept.position = view.position;
        kept.forward = view.forward;
        kept.orthographic = camera.orthographic;
        kept.cullingMask = camera.cullingMask;
        view.items = DrawItems(kept.items);
    }

    // Lights are collected again for each view and are not filtered by the camera's mask; each
    // carries its own mask for the back-end to apply.
    view.lights.clear();
    for (Light* light : lightList.all()) {
        if (!light->isActiveAndEnabled()) continue;
        const Node& node = light->node();
        view.lights.push_back(LightItem{light, light->type, light->color, light->intensity, node.position(),
                                        node.forward(), light->range, light->spotAngle, light->shadows,
                                        light->cullingMask});
    }
}

void RenderWorld::RenderFrame() {
    if (backend == nullptr) return;
    frameCameras.clear();
    for (Camera* camera : cameraList.all())
        if (camera->isActiveAndEnabled()) frameCameras.push_back(camera);
    std::stable_sort(frameCameras.begin(), frameCameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Grows but never shrinks, which keeps the light vectors' storage. Entries past the camera
    // count are leftovers, so the loop below must run by frameCameras.
    if (frameViews.size() < frameCameras.size()) frameViews.resize(frameCameras.size());

    backend->BeginFrame(screenState.width, screenState.height);
    for (std::size_t i = 0; i < frameCameras.size(); ++i) {
        BuildView(*frameCameras[i], frameViews[i]);
        backend->DrawCamera(frameViews[i]);
    }
    backend->EndFrame();
}

void RenderWorld::RenderCamera(const Camera& camera) {
    if (backend == nullptr) return;
    // A local view, so a camera rendered on its own does not overwrite one of the frame's views.
    CameraView view;
    BuildView(camera, view);
    backend->DrawCamera(view);
}

}  // namespace engine
