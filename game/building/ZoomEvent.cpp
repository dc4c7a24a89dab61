/*
 * Runs a timed zoom on a camera. Zoom changes the orthographic size by a tween, switches the orbit
 * component off and turns the camera's parent node, then a routine waits and calls SetDefault.
 * OnStart has to come first, because it finds the camera and records the size to return to.
 */
#include "game/building/ZoomEvent.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/building/CameraRotate.h"

namespace game {

namespace {

void SetOrbit(engine::Camera& camera, bool on) {
    if (CameraRotate* orbit = camera.node().GetComponent<CameraRotate>()) orbit->canRotate = on;
}

void SizeTo(engine::Camera& camera, float size, float seconds) {
    engine::Camera* c = &camera;
    engine::Tweens::Float(
        [c] { return c->orthographicSize; }, [c](float v) { c->orthographicSize = v; }, size,
        {.duration = seconds, .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(c))});
}

}  // namespace

void ZoomEvent::OnStart() {
    // A camera set in the scene wins over the main one.
    if (!cam) cam = engine::Camera::main();
    if (const engine::Camera* camera = cam.Get()) defaultValue = camera->orthographicSize;
}

void ZoomEvent::Zoom(float value) {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    SizeTo(*camera, value, duration);
    SetOrbit(*camera, false);
    if (engine::Node* pivot = camera->node().parent())
        engine::Tweens::RotateEuler(*pivot, engine::Vec3(0.0f, rotY, 0.0f), {.duration = TurnSeconds});
    StartRoutine(BackAfterHold());
}

engine::Routine ZoomEvent::BackAfterHold() {
    co_await engine::Seconds{HoldSeconds};
    SetDefault(1.0f);
}

void ZoomEvent::SetDefault(float seconds) {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    // A value of 0 means the configured duration; BackAfterHold passes 1, so its way back takes
    // one second whatever duration is.
    SizeTo(*camera, defaultValue, seconds == 0.0f ? duration : seconds);
    SetOrbit(*camera, true);
}

}  // namespace game
