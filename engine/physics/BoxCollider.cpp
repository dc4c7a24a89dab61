/*
 * Holds a box's local centre and size and reports each change to the physics world. Construction,
 * placement changes and both setters only queue the box; its world bounds are worked out at the
 * next ray cast. Reads and setters pass through FitOnce first, so a later fit cannot overwrite a
 * value that was set.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <glm/common.hpp>

namespace engine {

BoxCollider::BoxCollider() : world(&Engine::Current().physics()) {
    watchesPlacement = true;
    world->colliders().Add(*this);
    world->BoxChanged(*this);
}

BoxCollider::~BoxCollider() {
    world->colliders().Remove(*this);
    // A box freed while still queued would otherwise leave a dangling pointer for the next
    // refresh.
    world->BoxGone(*this);
}

void BoxCollider::OnPlacementChanged() { world->BoxChanged(*this); }

void BoxCollider::FitOnce() const {
    if (fitted) return;
    // Set before the mesh is looked for, so a box that finds none keeps its unit cube.
    fitted = true;
    const MeshRenderer* renderer = node().GetComponent<MeshRenderer>();
    if (renderer == nullptr || renderer->mesh == nullptr) return;
    boxCenter = renderer->mesh->bounds().center;
    boxSize = renderer->mesh->bounds().size;
}

Vec3 BoxCollider::center() const {
    FitOnce();
    return boxCenter;
}

Vec3 BoxCollider::size() const {
    FitOnce();
    return boxSize;
}

void BoxCollider::SetCenter(const Vec3& localCenter) {
    FitOnce();
    boxCenter = localCenter;
    world->BoxChanged(*this);
}

void BoxCollider::SetSize(const Vec3& localSize) {
    FitOnce();
    boxSize = glm::abs(localSize);
    world->BoxChanged(*this);
}

void BoxCollider::OnCreate() { FitOnce(); }

}  // namespace engine

namespace engine {

Component* BoxCollider::CloneInto(Node& target) const {
    BoxCollider& copy = target.AddComponent<BoxCollider>();
    copy.SetCenter(center());
    copy.SetSize(size());
    return &copy;
}

}  // namespace engine
