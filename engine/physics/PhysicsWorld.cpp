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

// A world placement as linear part and translation, composed by hand: ray casts visit every box,
// and the general 4x4 products are most of their cost.
struct Affine {
    glm::mat3 linear;
    Vec3 translation;
};

inline Vec3 Times(const glm::mat3& m, const Vec3& v) { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }

inline Affine LocalPlacement(const Node& node) {
    const Quat& q = node.localRotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const Vec3& s = node.localScale;
    glm::mat3 m;
    m[0] = Vec3(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)) * s.x;
    m[1] = Vec3(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)) * s.y;
    m[2] = Vec3(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)) * s.z;
    return {m, node.localPosition};
}

inline Affine Compose(const Affine& parent, const Affine& local) {
    glm::mat3 m;
    m[0] = Times(parent.linear, local.linear[0]);
    m[1] = Times(parent.linear, local.linear[1]);
    m[2] = Times(parent.linear, local.linear[2]);
    return {m, Times(parent.linear, local.translation) + parent.translation};
}

}  // namespace

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                              std::vector<RaycastHit>& hits) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return;
    const Vec3 unit = direction / length;

    // Boxes on the same parent usually come one after another (a section's parts), so the
    // parent's world matrix is worked out once for the run.
    const Node* cachedParent = nullptr;
    Affine parentWorld{glm::mat3(1.0f), Vec3(0.0f)};

    for (BoxCollider* box : colliderList.all()) {
        if (!box->isActiveAndEnabled()) continue;
        Node& node = box->node();
        if (!InLayerMask(mask, node.layer)) continue;

        const Node* parent = node.parent();
        if (parent != nullptr && parent != cachedParent) {
            cachedParent = parent;
            const Mat4 m = parent->worldMatrix();
            parentWorld = {glm::mat3(m), Vec3(m[3])};
        }
        const Affine world = parent != nullptr ? Compose(parentWorld, LocalPlacement(node)) : LocalPlacement(node);
        const glm::mat3& linear = world.linear;
        const Vec3 half = box->size() * 0.5f;
        const Vec3 centre = box->center();

        // Cheap rejection first, against a sphere around the box in the world. Its squared radius
        // bounds |linear * h| for every corner offset h (Cauchy-Schwarz), so no square root is needed.
        const Vec3 worldCentre = Times(linear, centre) + world.translation;
        const float radiusSquared =
            (glm::dot(linear[0], linear[0]) + glm::dot(linear[1], linear[1]) + glm::dot(linear[2], linear[2])) *
            glm::dot(half, half);
        const Vec3 toCentre = worldCentre - origin;
        const float along = glm::dot(toCentre, unit);
        if (along < 0.0f && along * along > radiusSquared) continue;  // wholly behind the origin
        const float beyond = along - maxDistance;
        if (beyond > 0.0f && beyond * beyond > radiusSquared) continue;  // wholly past the end
        if (glm::dot(toCentre, toCentre) - along * along > radiusSquared) continue;

        const float determinant = glm::determinant(linear);
        if (!(std::abs(determinant) > 0.0f) || !std::isfinite(determinant)) continue;  // flattened to nothing
        const glm::mat3 toLocal = glm::inverse(linear);
        const Vec3 localOrigin = Times(toLocal, origin - world.translation);
        const Vec3 localDirection = Times(toLocal, unit);

        const std::optional<Entry> entry = EnterBox(localOrigin, localDirection, centre - half, centre + half);
        if (!entry || entry->distance > maxDistance) continue;

        Vec3 localNormal(0.0f);
        localNormal[entry->axis] = entry->facing;
        // Normals go through the inverse transpose so they stay perpendicular under non-uniform scale.
        const Vec3 normal = glm::normalize(glm::transpose(toLocal) * localNormal);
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
