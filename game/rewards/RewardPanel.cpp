#include "game/rewards/RewardPanel.h"

namespace game {

void RewardPanel::SkipLevel() { skipLevel = true; }

}  // namespace game
