#include "game/building/ObjectID.h"

namespace game {

void ObjectID::OnCreate() {}
void ObjectID::Init() {}
void ObjectID::CheckUnlock(bool) {}
void ObjectID::Check() {}
void ObjectID::Open() {}
void ObjectID::ShowTip() {}
void ObjectID::FadeModel(engine::Node&) {}
void ObjectID::HidenTip() {}
ObjectID ObjectID::ShallowCopy() const { return ObjectID(); }
void ObjectID::SetOwnHitBox(bool) {}
void ObjectID::SetWaterAnimation(bool) {}
}  // namespace game
