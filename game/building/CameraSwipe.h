#pragma once
// CameraSwipe: pans a camera node with one finger, at the same speed as the level session's pan.

#include "engine/core/Handle.h"
#include "engine/input/Gestures.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace game {

class CameraSwipe : public engine::Component {
public:
    void OnUpdate() override;

    // Scene configuration
    engine::FingerFilter Use{.ignoreStartedOverGui = true, .requiredCount = 0};
    engine::Handle<engine::Node> camera;  // the node that pans
};

}  // namespace game
