#pragma once
// PhysicsWorld: the box hit volumes of one engine and the ray casts against them. Queries see the
// current transforms and switches, so a box moved, hidden or switched off is seen by the very
// next query: each box's world box is kept between queries and worked out again only after its
// node (or an ancestor) moved or the box changed. Owned by the Engine; game code uses the Physics
// facade.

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

    /// The box's world box is out of date (it moved, changed or is new).
    void BoxChanged(BoxCollider& box);
    /// The box is being freed.
    void BoxGone(BoxCollider& box);

private:
    struct Bounds {
        Vec3 low;
        Vec3 high;
    };

    /// Brings every world box up to date: the moved ones, and the list beside the registry.
    void Refresh();
    void RefreshBox(BoxCollider& box);

    ComponentRegistry<BoxCollider> colliderList;
    std::vector<Bounds> bounds;  // world bounds of each registered box, by registry slot
    std::vector<BoxCollider*> moved;
};

}  // namespace engine
