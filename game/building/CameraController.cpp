/*
 * Turns its own node with a one-finger drag and zooms the cam camera with a pinch, all within
 * OnUpdate. A drag feeds targetRotate, which fades towards zero and is added to the node's angles
 * every frame. Once it has died away, the idle spin takes over.
 */
#include "game/building/CameraController.h"

#include "engine/core/Rotation.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace game {

namespace {

constexpr float PixelsPerStep = 100.0f;
constexpr float HalfTurn = 180.0f;
constexpr float FullTurn = 360.0f;

}  // namespace

void CameraController::OnUpdate() {
    const engine::Vec2 pointer = engine::Input::pointerPosition();
    const float dt = engine::Time::deltaTime();
    if (engine::Input::pointerDown()) currentPos = pointer;
    if (!engine::Gestures::guiInUse()) {
        const std::vector<engine::Finger>& fingers = engine::Gestures::fingers();
        if (fingers.size() == 1) {
            // currentPos trails the pointer, and the gap left is the drag. With a pointer 100 px
            // to the right and mouseSmooth 0.2, the gap becomes 80 px and adds 0.8 degrees at
            // speed 1.
            currentPos = currentPos + (pointer - currentPos) * std::clamp(mouseSmooth, 0.0f, 1.0f);
            if (!engine::NearlyEqual(engine::Vec3(pointer, 0.0f), engine::Vec3(currentPos, 0.0f))) {
                targetRotate.x += (pointer.y - currentPos.y) / -PixelsPerStep * speed;
                targetRotate.y += (pointer.x - currentPos.x) / PixelsPerStep * speed;
            }
        } else if (engine::Camera* camera = cam.Get()) {
            const float pinch = engine::Gestures::PinchScale(fingers);
            if (pinch != 1.0f)
                camera->orthographicSize = std::clamp(camera->orthographicSize / pinch, clampSizeCam.x, clampSizeCam.y);
        }
    }
    // The clamp keeps a long frame from overshooting zero. With smooth 5 and a frame of 0.02 s,
    // 90% of the turn remains.
    targetRotate = targetRotate + (engine::Vec3(0.0f) - targetRotate) * std::clamp(smooth * dt, 0.0f, 1.0f);
    engine::Vec3 angles = node().eulerAngles();
    if (glm::dot(targetRotate, targetRotate) < 1e-10f) angles.y += defaultSpeed * dt;
    // The pitch reads back in [0, 360); below the horizon it is negative before it is clamped.
    const float pitch = angles.x > HalfTurn ? angles.x - FullTurn : angles.x;
    angles.x = std::clamp(pitch + targetRotate.x, minX, maxX);
    angles.y += targetRotate.y;
    angles.z += targetRotate.z;
    node().SetRotation(engine::EulerRotation(angles));
}

}  // namespace game
