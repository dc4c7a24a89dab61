#pragma once
// ZoomEvent: a timed close-up bound to an interface action. It zooms the main camera, stops the
// orbit camera and turns the camera's pivot, then after five seconds goes back to the default view.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

class ZoomEvent : public engine::Component {
public:
    static constexpr float HoldSeconds = 5.0f;
    static constexpr float TurnSeconds = 1.0f;

    void OnStart() override;

    void Zoom(float value);
    /// Back to the default size over `seconds` (over `duration` when 0 is given); the orbit camera
    /// may turn again.
    void SetDefault(float seconds);

    // Scene configuration
    float duration = 1.0f;
    float defaultValue = 0;  // the camera's orthographic size at start
    float rotY = 0;          // pivot yaw of the close-up, degrees
    engine::Handle<engine::Camera> cam;

private:
    engine::Routine BackAfterHold();
};

}  // namespace game
