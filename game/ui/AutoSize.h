#pragma once
// AutoSize: fits the main camera to portrait screens: the view is 9.5 units wide up to a 9:16
// screen and keeps that height on anything wider.

#include "engine/scene/Component.h"

namespace game {

class AutoSize : public engine::Component {
public:
    static constexpr float HalfWidth = 4.75f;
    static constexpr float WidestAspect = 0.5625f;  // 9:16

    void OnCreate() override;
};

}  // namespace game
