/*
 * Turns the target pivot in one of two modes, chosen by autoRotation. In the first it spins from
 * whatever angles the pivot has now; in the second it eases towards targetRotation, which a drag
 * moves. A press switches to the second mode, and settling on the goal switches back. Nothing
 * turns while canRotate is false, more than one finger is down or the interface is in use.
 */
#include "game/building/CameraRotate.h"

#include "engine/core/Rotation.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/building/HouseGenerator.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float ShowYaw = 315.0f;  // the finished building is shown from this side
constexpr float Follow = 0.1f;     // fraction of the way towards the target per frame
constexpr float SettledDegrees = 0.001f;
constexpr float FullTurn = 360.0f;
constexpr float HalfTurn = 180.0f;

}  // namespace

void CameraRotate::OnStart() {
    if (const engine::Node* pivot = target.Get()) targetRotation = pivot->eulerAngles();
    autoRotation = true;
}

void CameraRotate::OnComplete() {
    engine::Node* pivot = target.Get();
    if (pivot == nullptr) return;
    const HouseGenerator* generator = engine::SceneManager::FindAny<HouseGenerator>();
    const float completeDirection = generator ? static_cast<float>(generator->completeDirection) : 0.0f;
    // The number behind completeDirection is taken as degrees: a value of 90 gives a yaw of 225.
    // Without a generator the yaw is 315.
    pivot->SetRotation(engine::EulerRotation(0.0f, ShowYaw - completeDirection, 0.0f));
}

void CameraRotate::OnUpdate() {
    engine::Node* pivot = target.Get();
    if (pivot == nullptr || !canRotate || engine::Gestures::fingers().size() > 1 || engine::Gestures::guiInUse())
        return;
    const engine::Vec2 pointer = engine::Input::pointerPosition();
    const float dt = engine::Time::deltaTime();
    if (engine::Input::pointerDown()) {
        currentPos = pointer;
        targetRotation = pivot->eulerAngles();
        // Brings the pitch into the signed range the clamp below expects: 350 becomes -10. Left at
        // 350, it would be clamped to MaxPitch and the view would jump.
        if (targetRotation.x > HalfTurn) targetRotation.x = std::fmod(targetRotation.x, FullTurn) - FullTurn;
        autoRotation = false;
        canCompare = false;
    }
    if (engine::Input::pointerHeld()) {
        currentPos = currentPos + (pointer - currentPos) * std::clamp(smooth, 0.0f, 1.0f);
        const engine::Vec2 v = pointer - currentPos;
        const float length = glm::length(v);
        // Gaps of a pixel or less are ignored. Beyond that, a gap of 50 px to the right in a frame
        // of 0.02 s at speed 10 adds 10 degrees of yaw.
        if (glm::dot(v, v) > 1.0f) {
            const engine::Vec2 unit = length > 1e-5f ? v / length : engine::Vec2(0.0f);
            targetRotation.x -= length * unit.y * dt * speed;
            targetRotation.y += length * unit.x * dt * speed;
            targetRotation.z = 0;
            targetRotation.x = std::clamp(targetRotation.x, MinPitch, MaxPitch);
        }
        pivot->SetRotation(engine::RotationLerp(pivot->rotation(), engine::EulerRotation(targetRotation), Follow));
    }
    if (autoRotation) {
        engine::Vec3 angles = pivot->eulerAngles();
        angles.y += AutoSpinDegreesPerSecond * dt;
        pivot->SetRotation(engine::EulerRotation(angles));
        return;
    }
    const engine::Quat goal = engine::EulerRotation(targetRotation);
    // This step also runs while the pointer is held, after the one above, so a held drag closes
    // 19% of the gap per frame and a released one 10%.
    pivot->SetRotation(engine::RotationLerp(pivot->rotation(), goal, Follow));
    const float apart = engine::RotationAngle(pivot->rotation(), goal);
    // The spin resumes only after a gap to the goal has been seen and then closed. Without
    // canCompare, the press itself, which sets the goal to the present angles, would count as
    // settled.
    if (apart > SettledDegrees)
        canCompare = true;
    else if (apart < SettledDegrees && canCompare)
        autoRotation = true;
}

}  // namespace game
