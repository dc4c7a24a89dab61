#include "game/building/ZoomEvent.h"

namespace game {

void ZoomEvent::OnStart() {}
void ZoomEvent::Zoom(float) {}
void ZoomEvent::SetDefault(float) {}
engine::Routine ZoomEvent::BackAfterHold() { co_return; }
}  // namespace game
