#include "game/levels/Challenge.h"
#include "engine/scene/Node.h"

namespace game {

Challenge& Challenge::Create() { return engine::Node::Create(std::string(NodeName)).AddComponent<Challenge>(); }
void Challenge::OnCreate() {}
void Challenge::OnStart() {}
void Challenge::OnDisable() {}
void Challenge::Init(engine::TimeSpan) {}
void Challenge::OnTimeOut() {}
void Challenge::HideTimeLeft() {}
engine::Routine Challenge::CountIn() { co_return; }
engine::Routine Challenge::RefreshTimeLeft() { co_return; }
}  // namespace game
