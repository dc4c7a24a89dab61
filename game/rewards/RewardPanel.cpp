#include "game/rewards/RewardPanel.h"

#include "engine/scene/Node.h"
#include "game/levels/LevelManager.h"

#include <string>

namespace game {

void RewardPanel::SkipLevel() { skipLevel = true; }

void RewardPanel::OpenReward(bool) { node().SetActive(true); }

void RewardPanel::Continue() {
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadAsyncToScene(std::string(MenuScene));
}

}  // namespace game
