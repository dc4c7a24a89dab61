#include "game/building/HouseGenerator.h"

namespace game {

void HouseGenerator::OnCreate() { CheckInstance(); }
void HouseGenerator::OnStart() {}
void HouseGenerator::SaveId(int) {}
void HouseGenerator::SaveName(const std::string&) {}
void HouseGenerator::DeleteFileSave() {}
void HouseGenerator::InitChallenge() {}
void HouseGenerator::TimeOut() {}
void HouseGenerator::AutoId() {}
void HouseGenerator::InitID() {}
void HouseGenerator::ClearBoxCollider() {}
void HouseGenerator::ClearID() {}
void HouseGenerator::Generator(engine::Node&, float) {}
void HouseGenerator::Add(engine::Node&, float) {}
void HouseGenerator::SplitHouse() {}
void HouseGenerator::InitObjectID() {}
void HouseGenerator::ResetRotation() {}
bool HouseGenerator::IsPlaced(int32_t) const { return false; }
}  // namespace game
