#include "game/economy/Storage.h"

namespace game {

void Storage::OnCreate() { CheckInstance(); }
Storage& Storage::Ensure() { return *Instance(); }
void Storage::AddCoin(int) {}
void Storage::AddDiamond(int) {}
void Storage::AddTip(int) {}
void Storage::AddTimer(int) {}
}  // namespace game
