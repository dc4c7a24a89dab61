#include "game/scenes/LevelScene.h"

namespace game {

LevelSceneParts BuildLevelScene(engine::Scene&, const BuildingModel&) { return {}; }
void RegisterLevelScene(const std::string&, BuildingModel) {}
}  // namespace game
