/*
 * Picks the main camera and converts between pixels, world points and clip space. HalfExtents is
 * the shared core: it gives half the visible rectangle at a depth, and both point conversions and
 * the orthographic projection build on it, so picking matches what is drawn. The perspective
 * projection takes the same field of view and aspect directly. Drawing is handed to the render
 * world, whose registry holds the camera from construction to destruction.
 */
#include "engine/render/Camera.h"

#include "engine/loop/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Position of a component in the scene search order: scene (loaded in load order, then the nodes
// kept across loads), sibling indices from the root down, component index on its node.
std::vector<std::size_t> SearchOrder(const Component& component) {
    // Collected from the node up to its root, then reversed so the scene compares first. The
    // fourth component (index 3) on the third child of the second root in scene 0 gives {0, 1, 2,
    // 3}.
    std::vector<std::size_t> key;
    const Node& node = component.node();
    for (const Node* n = &node; n != nullptr; n = n->parent()) key.push_back(n->siblingIndex());
    const SceneSystem& scenes = Engine::Current().scenes();
    // One past the last scene index, so a node whose scene is not in the list sorts after the
    // loaded ones.
    std::size_t sceneIndex = scenes.sceneCount();
    for (std::size_t i = 0; i < scenes.sceneCount(); ++i)
        if (&scenes.GetSceneAt(i) == &node.scene()) sceneIndex = i;
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    for (std::size_t i = 0; i < node.componentCount(); ++i)
        if (&node.GetComponentAt(i) == &component) key.push_back(i);
    return key;
}

}  // namespace

Camera::Camera() : world(&Engine::Current().render()) { world->cameras().Add(*this); }

Camera::~Camera() { world->cameras().Remove(*this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    std::vector<std::size_t> bestKey;
    for (Camera* camera : Engine::Current().render().cameras().all()) {
        if (!camera->isActiveAndEnabled() || !camera->node().CompareTag(MainCameraTag)) continue;
        if (best == nullptr) {
            best = camera;
            continue;
        }
        // Several candidates: the search order decides (rare, so the keys are built only then).
        if (bestKey.empty()) bestKey = SearchOrder(*best);
        std::vector<std::size_t> key = SearchOrder(*camera);
        if (key < bestKey) {
            best = camera;
            bestKey = std::move(key);
        }
    }
    return best;
}

// The floor of 1 keeps aspect() and the pixel conversions from dividing by zero when a target or
// the screen has no size.
int Camera::pixelWidth() const { return std::max(1, targetTexture ? targetTexture->width() : world->screen().width); }

int Camera::pixelHeight() const {
    return std::max(1, targetTexture ? targetTexture->height() : world->screen().height);
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vec2 Camera::HalfExtents(float distance) const {
    if (orthographic) return Vec2(orthographicSize * aspect(), orthographicSize);
    // At 60 degrees and distance 10 this is tan(30°) * 10, about 5.77 world units.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * distance;
    return Vec2(halfHeight * aspect(), halfHeight);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Node& n = node();
    const Vec2 half = HalfExtents(screen.z);
    // Maps 0..width to -half.x..half.x: on an 800 pixel wide target, x = 600 gives (0.75 - 0.5) *
    // 2, half way from the centre to the right edge.
    const float x = (screen.x / static_cast<float>(pixelWidth()) - 0.5f) * 2.0f * half.x;
    const float y = (screen.y / static_cast<float>(pixelHeight()) - 0.5f) * 2.0f * half.y;
    return n.position() + n.right() * x + n.up() * y + n.forward() * screen.z;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPoint) const {
    const Node& n = node();
    const Vec3 offset = worldPoint - n.position();
    const float x = glm::dot(offset, n.right());
    const float y = glm::dot(offset, n.up());
    const float z = glm::dot(offset, n.forward());
    // A point in the camera's own plane has no perspective projection; keep it finite.
    constexpr float Closest = 1e-7f;
    // Only the divisor is clamped, keeping its sign; the z returned below stays the true distance.
    const float depthForScale = orthographic || std::abs(z) >= Closest ? z : (z < 0 ? -Closest : Closest);
    const Vec2 half = HalfExtents(depthForScale);
    return Vec3((x / (2.0f * half.x) + 0.5f) * static_cast<float>(pixelWidth()),
                (y / (2.0f * half.y) + 0.5f) * static_cast<float>(pixelHeight()), z);
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    const Vec3 start = ScreenToWorldPoint(Vec3(screen.x, screen.y, nearClipPlane));
    const Vec3 direction = orthographic ? node().forward() : glm::normalize(start - node().position());
    return Ray{start, direction};
}

Mat4 Camera::viewMatrix() const {
    const Node& n = node();
    // For a pure rotation the transpose is the inverse, which is why the quaternion is normalized
    // first.
    const glm::mat3 inverseRotation = glm::transpose(glm::mat3_cast(glm::normalize(n.rotation())));
    Mat4 view(inverseRotation);
    view[3] = Vec4(-(inverseRotation * n.position()), 1.0f);
    return view;
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const Vec2 half = HalfExtents(1.0f);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

void Camera::Render() { world->RenderCamera(*this); }

}  // namespace engine
