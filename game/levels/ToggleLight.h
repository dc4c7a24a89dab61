#pragma once
// ToggleLight: the switch between a lit building's lit and unlit look. It stays hidden for a
// building that was never lit up; the choice is stored per building.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Toggle;
}

namespace game {

class ToggleLight : public engine::Component {
public:
    void OnEnable() override;

    // Scene configuration
    engine::Handle<engine::Toggle> toggle;

private:
    engine::Routine ApplyAfterSwap();
};

}  // namespace game
