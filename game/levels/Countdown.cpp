#include "game/levels/Countdown.h"
#include "engine/scene/Node.h"

namespace game {

Countdown& Countdown::Create(engine::TimeSpan, bool, bool) { return engine::Node::Create(std::string(NodeName)).AddComponent<Countdown>(); }
void Countdown::OnUpdate() {}
void Countdown::Play() {}
void Countdown::AddTime(engine::TimeSpan) {}
void Countdown::Pause() {}
void Countdown::Resume() {}
engine::TimeSpan Countdown::GetTimeLeft() const { return {}; }
}  // namespace game
