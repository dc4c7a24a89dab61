#include "engine/scene/Node.h"

#include "engine/core/Rotation.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Node::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Node::worldMatrix() const { return parentNode ? parentNode->worldMatrix() * localMatrix() : localMatrix(); }

Vec3 Node::position() const { return Vec3(worldMatrix()[3]); }

void Node::SetPosition(const Vec3& world) {
    localPosition = parentNode ? parentNode->InverseTransformPoint(world) : world;
}

Quat Node::rotation() const { return parentNode ? parentNode->rotation() * localRotation : localRotation; }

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

Vec3 Node::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Node::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Node::forward() const { return rotation() * Vec3(0, 0, 1); }

Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(worldMatrix() * Vec4(local, 1.0f)); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.0f));
}

Vec3 Node::TransformDirection(const Vec3& local) const { return rotation() * local; }

}  // namespace engine
