/*
 * Adds up scaled frame time as the wave's phase; a clone takes the height and speed but starts at
 * phase 0.
 */
#include "engine/render/WaterAnimator.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

namespace engine {

void WaterAnimator::OnUpdate() { wavePhase += Time::deltaTime(); }

Component* WaterAnimator::CloneInto(Node& target) const {
    WaterAnimator& copy = target.AddComponent<WaterAnimator>();
    copy.waveHeight = waveHeight;
    copy.waveSpeed = waveSpeed;
    return &copy;
}

}  // namespace engine
