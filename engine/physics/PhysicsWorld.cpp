#include "engine/physics/PhysicsWorld.h"

#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {
namespace {

struct Entry {
    float distance;
    int axis;      // local axis of the entered face
    float facing;  // +1: the face on the high side of that axis, -1: the low side
};

// Slab test in the box's local space. The ray's parameter is the same in both spaces, because
// the world matrix is affine, so distances come out in world units along the unit direction.
// Empty when the ray misses or starts inside the box.
std::optional<Entry> EnterBox(const Vec3& origin, const Vec3& direction, const Vec3& low, const Vec3& high) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float facing = 0;
    for (int i = 0; i < 3; ++i) {
        if (direction[i] == 0.0f) {
            if (origin[i] < low[i] || origin[i] > high[i]) return std::nullopt;
            continue;
        }
        const float inverse = 1.0f / direction[i];
        float nearT = (low[i] - origin[i]) * inverse;
        float farT = (high[i] - origin[i]) * inverse;
        float side = -1.0f;
        if (nearT > farT) {
            std::swap(nearT, farT);
            side = 1.0f;
        }
        if (nearT > enter) {
            enter = nearT;
            axis = i;
            facing = side;
        }
        leave = std::min(leave, farT);
        if (enter > leave) return std::nullopt;
    }
    if (axis < 0 || enter < 0.0f) return std::nullopt;  // the origin is inside the box
    return Entry{enter, axis, facing};
}

inline Vec3 Times(const glm::mat3& m, const Vec3& v) { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }

/// Whether the ray's segment [0, maxDistance] meets the bounds; `inverse` holds 1 / direction.
inline bool MeetsBounds(const Vec3& origin, const Vec3& direction, const Vec3& inverse, float maxDistance,
                        const Vec3& low, const Vec3& high) {
    float enter = 0.0f;
    float leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (direction[i] == 0.0f) {
            if (origin[i] < low[i] || origin[i] > high[i]) return false;
            continue;
        }
        float nearT = (low[i] - origin[i]) * inverse[i];
        float farT = (high[i] - origin[i]) * inverse[i];
        if (nearT > farT) std::swap(nearT, farT);
        enter = std::max(enter, nearT);
        leave = std::min(leave, farT);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

void PhysicsWorld::BoxChanged(BoxCollider& box) {
    if (box.queuedForRefresh) return;
    box.queuedForRefresh = true;
    box.queueSlot = moved.size();
    moved.push_back(&box);
}

void PhysicsWorld::BoxGone(BoxCollider& box) {
    if (!box.queuedForRefresh) return;
    // The last queued box takes its place: the refresh order does not matter.
    moved[box.queueSlot] = moved.back();
    moved[box.queueSlot]->queueSlot = box.queueSlot;
    moved.pop_back();
}

void PhysicsWorld::RefreshBox(BoxCollider& box) {
    box.queuedForRefresh = false;
    const Mat4& world = box.node().worldMatrix();
    const glm::mat3 linear(world);
    box.worldOrigin = Vec3(world[3]);
    const float determinant = glm::determinant(linear);
    box.solid = std::abs(determinant) > 0.0f && std::isfinite(determinant);
    box.toLocal = box.solid ? glm::inverse(linear) : glm::mat3(0.0f);

    // The world bounds: the centre carried over, the half size spread over the world axes, and a
    // little room so rounding never keeps out a ray the exact test would let in.
    const Vec3 half = box.size() * 0.5f;
    const Vec3 centre = Times(linear, box.center()) + box.worldOrigin;
    const Vec3 spread = glm::abs(linear[0]) * half.x + glm::abs(linear[1]) * half.y + glm::abs(linear[2]) * half.z;
    const Vec3 room = (spread + glm::abs(centre)) * 1e-5f + 1e-6f;
    bounds[box.registrySlot] = Bounds{centre - spread - room, centre + spread + room};
}

void PhysicsWorld::Refresh() {
    // Boxes freed since the last query leave gaps that all() closes, keeping the order; the
    // bounds beside the registry close theirs the same way.
    const std::vector<BoxCollider*>& slots = colliderList.slotsWithGaps();
    if (colliderList.size() != slots.size()) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < slots.size() && i < bounds.size(); ++i)
            if (slots[i] != nullptr) bounds[kept++] = bounds[i];
        bounds.resize(kept);
    }
    bounds.resize(colliderList.all().size());  // new boxes are among the moved ones
    for (BoxCollider* box : moved) RefreshBox(*box);
    moved.clear();
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                              std::vector<RaycastHit>& hits) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return;
    const Vec3 unit = direction / length;
    const Vec3 inverse(1.0f / unit.x, 1.0f / unit.y, 1.0f / unit.z);

    Refresh();
    const std::vector<BoxCollider*>& boxes = colliderList.all();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!MeetsBounds(origin, unit, inverse, maxDistance, bounds[i].low, bounds[i].high)) continue;
        BoxCollider* box = boxes[i];
        if (!box->isActiveAndEnabled() || !box->solid) continue;
        Node& node = box->node();
        if (!InLayerMask(mask, node.layer)) continue;

        const Vec3 half = box->size() * 0.5f;
        const Vec3 centre = box->center();
        const Vec3 localOrigin = Times(box->toLocal, origin - box->worldOrigin);
        const Vec3 localDirection = Times(box->toLocal, unit);
        const std::optional<Entry> entry = EnterBox(localOrigin, localDirection, centre - half, centre + half);
        if (!entry || entry->distance > maxDistance) continue;

        Vec3 localNormal(0.0f);
        localNormal[entry->axis] = entry->facing;
        // Normals go through the inverse transpose so they stay perpendicular under non-uniform scale.
        const Vec3 normal = glm::normalize(glm::transpose(box->toLocal) * localNormal);
        hits.push_back(RaycastHit{box, &node, origin + unit * entry->distance, entry->distance, normal});
    }
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask) {
    std::vector<RaycastHit> hits;
    Engine::Current().physics().RaycastAll(origin, direction, maxDistance, mask, hits);
    return hits;
}

}  // namespace engine
