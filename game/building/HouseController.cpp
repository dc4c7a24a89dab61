#include "game/building/HouseController.h"

namespace game {

bool HouseController::Lock = false;
void HouseController::OnCreate() {}
void HouseController::OnEnable() {}
void HouseController::OnStart() {}
void HouseController::OnUpdate() {}
void HouseController::SwipeTo(Direction, std::function<void()>) {}
void HouseController::SnapTo(Direction) {}
void HouseController::Rotate(bool) {}
void HouseController::OnComplete() {}
void HouseController::PutObjectSuccess() {}
void HouseController::StartPutObject() {}
}  // namespace game
