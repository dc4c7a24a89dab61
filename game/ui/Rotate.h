#pragma once
// Rotate: turns its node about the vertical axis at a steady speed (a spinning coin, a sun ray).

#include "engine/scene/Component.h"

namespace game {

class Rotate : public engine::Component {
public:
    void OnUpdate() override;

    // Scene configuration
    float speed = 1.0f;  // degrees per second of frame time
};

}  // namespace game
