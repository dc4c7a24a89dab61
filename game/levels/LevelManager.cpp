#include "game/levels/LevelManager.h"

namespace game {

void LevelManager::OnCreate() { CheckInstance(); }
void LevelManager::OpenScene(const World&, bool) {}
void LevelManager::ReloadLevel() {}
void LevelManager::Init(LevelType) {}
void LevelManager::LoadAsyncToScene(const std::string&) {}
int LevelManager::GetCountPlay() const { return 0; }
void LevelManager::SetCountPlay() {}
void LevelManager::ReportStartEvent(int) {}
void LevelManager::ReportFinishEvent(int, const std::string&, int, int, int) {}
std::string LevelManager::Record(int) const { return {}; }
}  // namespace game
