#include "game/building/CameraSwipe.h"

namespace game {

void CameraSwipe::OnUpdate() {}
}  // namespace game
