#include "engine/tween/TweenSystem.h"

namespace engine {

void TweenSystem::Advance(float, float) {}

}  // namespace engine
