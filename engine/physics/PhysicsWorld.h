#pragma once
// PhysicsWorld: the box hit volumes of one engine and the ray casts against them. Queries read
// the current transforms and switches, so a box moved, hidden or switched off is seen by the
// very next query. Owned by the Engine; game code uses the Physics facade.

#include "engine/core/Math.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Layers.h"

#include <vector>

namespace engine {

class BoxCollider;
class Node;

struct RaycastHit {
    BoxCollider* collider = nullptr;  // borrowed for the current frame
    Node* node = nullptr;             // the box's own node
    Vec3 point{0.0f};
    float distance = 0;  // from the ray origin along the unit direction
    Vec3 normal{0.0f};   // world-space unit normal of the face the ray enters
};

class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    ComponentRegistry<BoxCollider>& colliders() { return colliderList; }

    /// Appends to `hits` one hit per box the ray enters within maxDistance; see Physics::RaycastAll.
    void RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                    std::vector<RaycastHit>& hits);

private:
    ComponentRegistry<BoxCollider> colliderList;
};

}  // namespace engine
