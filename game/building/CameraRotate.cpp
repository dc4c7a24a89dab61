#include "game/building/CameraRotate.h"

namespace game {

void CameraRotate::OnStart() {}
void CameraRotate::OnUpdate() {}
void CameraRotate::OnComplete() {}
}  // namespace game
