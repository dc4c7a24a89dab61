#include "engine/scene/Node.h"

#include "engine/core/Rotation.h"

#include <cmath>

namespace engine {

Mat4 Node::localMatrix() const {
    // T * R * S written out: the rotation's columns scaled per axis, then the translation.
    const glm::mat3 r = glm::mat3_cast(localRotation);
    return Mat4(Vec4(r[0] * localScale.x, 0.0f), Vec4(r[1] * localScale.y, 0.0f), Vec4(r[2] * localScale.z, 0.0f),
                Vec4(localPosition, 1.0f));
}

void detail::LocalTransformChanged(Node& node) { node.MarkWorldStale(); }

void Node::MarkWorldStale() {
    if (worldStale) return;
    worldStale = true;
    inverseStale = true;
    if (placementWatchers > 0)
        for (const auto& component : components)
            if (component->watchesPlacement) component->OnPlacementChanged();
    // A stale node's descendants are all stale: a node turns fresh only in RefreshWorld, after
    // its parent did, and new or re-parented nodes start stale. So a stale child needs no visit,
    // and a section of thousands of parts of which a few were read costs a flag check each.
    for (const auto& child : children)
        if (!child->worldStale) child->MarkWorldStale();
}

void Node::RefreshWorld() const {
    if (parentNode != nullptr) {
        worldCache = parentNode->worldMatrix() * localMatrix();
        rotationCache = parentNode->rotation() * localRotation;
    } else {
        worldCache = localMatrix();
        rotationCache = localRotation;
    }
    worldStale = false;
}

const Mat4& Node::worldMatrix() const {
    if (worldStale) RefreshWorld();
    return worldCache;
}

const Mat4& Node::worldToLocalMatrix() const {
    if (worldStale || inverseStale || !inverseCache) {
        if (!inverseCache) inverseCache = std::make_unique<Mat4>();
        *inverseCache = glm::inverse(worldMatrix());
        inverseStale = false;
    }
    return *inverseCache;
}

Vec3 Node::position() const { return parentNode ? parentNode->TransformPoint(localPosition) : localPosition.value(); }

void Node::SetPosition(const Vec3& world) {
    localPosition = parentNode ? parentNode->InverseTransformPoint(world) : world;
}

Quat Node::rotation() const {
    if (worldStale) RefreshWorld();
    return rotationCache;
}

void Node::SetRotation(const Quat& world) {
    localRotation = parentNode ? glm::normalize(glm::inverse(parentNode->rotation()) * world) : world;
}

Vec3 Node::eulerAngles() const { return EulerAngles(rotation()); }
void Node::SetEulerAngles(const Vec3& degrees) { SetRotation(EulerRotation(degrees)); }
Vec3 Node::localEulerAngles() const { return EulerAngles(localRotation); }
void Node::SetLocalEulerAngles(const Vec3& degrees) { localRotation = EulerRotation(degrees); }

Vec3 Node::lossyScale() const {
    // Diagonal of inverse(world rotation) * linear part of the world matrix.
    const glm::mat3 linear(worldMatrix());
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(rotation())) * linear;
    return Vec3(unrotated[0][0], unrotated[1][1], unrotated[2][2]);
}

void Node::RestoreWorldPlacement(const Vec3& worldPosition, const Quat& worldRotation, const Vec3& worldScale) {
    SetRotation(worldRotation);
    if (parentNode == nullptr) {
        localScale = worldScale;
    } else {
        // The read-back scale along local axis i is localScale[i] * (a . M a), where a is that axis
        // in the parent's frame and M the parent's own scale part (rotation taken out). Solving
        // per axis keeps the read-back even when the node is turned against a non-uniformly
        // scaled parent. An axis the parent flattens to nothing keeps its local value.
        const glm::mat3 parentShape =
            glm::mat3_cast(glm::inverse(parentNode->rotation())) * glm::mat3(parentNode->worldMatrix());
        const glm::mat3 axes = glm::mat3_cast(localRotation);
        Vec3 scale = localScale;
        for (int i = 0; i < 3; ++i) {
            const float stretch = glm::dot(axes[i], parentShape * axes[i]);
            if (std::abs(stretch) > 1e-12f) scale[i] = worldScale[i] / stretch;
        }
        localScale = scale;
    }
    SetPosition(worldPosition);
}

// Normalised, so an axis stays a unit vector even when a rotation set by code has drifted off unit length.
Vec3 Node::right() const { return glm::normalize(rotation() * Vec3(1, 0, 0)); }
Vec3 Node::up() const { return glm::normalize(rotation() * Vec3(0, 1, 0)); }
Vec3 Node::forward() const { return glm::normalize(rotation() * Vec3(0, 0, 1)); }

Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(worldMatrix() * Vec4(local, 1.0f)); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }

Vec3 Node::TransformDirection(const Vec3& local) const { return rotation() * local; }

}  // namespace engine
