#pragma once
// WaterAnimator: the stand-in for an animated low-poly water surface. It keeps the wave's phase
// while it is switched on; the back-end may ripple the surface with it, the game only switches it
// on and off.

#include "engine/scene/Component.h"

namespace engine {

class WaterAnimator final : public Component {
public:
    void OnUpdate() override;
    Component* CloneInto(Node& target) const override;

    /// Seconds of scaled time the wave has run while switched on.
    float phase() const { return wavePhase; }

    // Scene configuration
    float waveHeight = 0.05f;  // metres
    float waveSpeed = 1.0f;    // cycles per second

private:
    float wavePhase = 0;
};

}  // namespace engine
