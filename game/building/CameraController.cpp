#include "game/building/CameraController.h"

namespace game {

void CameraController::OnUpdate() {}
}  // namespace game
