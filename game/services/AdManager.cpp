#include "game/services/AdManager.h"

namespace game {

void AdManager::OnCreate() { CheckInstance(); }
bool AdManager::IsInterstitialReady(bool& canShow) const { canShow = canShowInter; return false; }
void AdManager::ShowInterstitialAd(InterstitialType, std::function<void()>, std::function<void()>, std::function<void()>) {}
void AdManager::CheckInternetStatus(std::function<void(bool)>) {}
engine::Routine AdManager::CheckInternet(std::function<void(bool)>) { co_return; }
}  // namespace game
