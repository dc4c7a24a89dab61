/*
 * Moves a camera node against a one-finger drag, scaled by the main camera's orthographic size.
 */
#include "game/building/CameraSwipe.h"

#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace game {

namespace {

constexpr float PanDivisor = 30.0f;  // the picture follows the finger at any zoom

}  // namespace

void CameraSwipe::OnUpdate() {
    engine::Node* rig = camera.Get();
    const engine::Camera* view = engine::Camera::main();
    if (rig == nullptr || view == nullptr) return;
    const std::vector<engine::Finger> selected = Use.Select();
    if (selected.size() != 1) return;
    const engine::Vec2 delta = engine::Gestures::ScreenDelta(selected);
    if (glm::dot(delta, delta) < 1e-10f) return;
    const float k = engine::Time::deltaTime() * view->orthographicSize / PanDivisor;
    // The rig's rotation turns the step onto its own right and up axes. At size 6 and a frame of
    // 0.02 s, k is 0.004, so a delta of 50 moves it 0.2.
    rig->SetPosition(rig->position() + rig->rotation() * engine::Vec3(-delta.x * k, -delta.y * k, 0.0f));
}

}  // namespace game
