#pragma once
// CameraController: a free orbit camera for showcase scenes. One finger turns it, a pinch zooms the
// orthographic camera within clampSizeCam, and it spins slowly when left alone.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

class CameraController : public engine::Component {
public:
    void OnUpdate() override;

    // Scene configuration
    float smooth = 5.0f;  // decay of the pending turn per second
    float speed = 1.0f;
    float maxX = 60.0f;  // pitch limits, degrees
    float minX = 0.0f;
    float defaultSpeed = 5.0f;  // idle spin, degrees per second
    float mouseSmooth = 0.2f;
    engine::Handle<engine::Camera> cam;
    engine::Vec2 clampSizeCam{3.0f, 12.0f};  // smallest and largest orthographic size

    // Play state
    engine::Vec3 targetRotate{0.0f};  // degrees still to apply
    engine::Vec2 currentPos{0.0f};
};

}  // namespace game
