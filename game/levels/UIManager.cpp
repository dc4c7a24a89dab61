#include "game/levels/UIManager.h"

namespace game {

void UIManager::OnStart() {}
void UIManager::DeactiveWhenComplete(bool) {}
void UIManager::Show() {}
void UIManager::Hiden() {}
void UIManager::TimeOut() {}
}  // namespace game
