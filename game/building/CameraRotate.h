#pragma once
// CameraRotate: the orbit camera of a finished building. Once the level session enables it, the
// camera's pivot spins slowly; the player can drag it round (pitch kept within a small range), and
// after letting go it settles and resumes the spin.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace game {

class CameraRotate : public engine::Component {
public:
    static constexpr float AutoSpinDegreesPerSecond = 2.5f;
    static constexpr float MinPitch = -20.0f;
    static constexpr float MaxPitch = 15.0f;

    void OnStart() override;
    void OnUpdate() override;

    /// Aims the pivot at the finished building's show side at once.
    void OnComplete();

    // Scene configuration
    float smooth = 0.1f;                  // fraction of the way the smoothed pointer moves per frame
    float speed = 10.0f;                  // degrees per second per pixel of drag
    engine::Handle<engine::Node> target;  // the pivot that is turned
    bool canRotate = true;

    // Play state
    engine::Vec2 currentPos{0.0f};
    engine::Vec3 targetRotation{0.0f};  // degrees
    bool autoRotation = false;
    bool canCompare = false;
};

}  // namespace game
