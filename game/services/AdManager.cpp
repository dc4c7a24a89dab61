#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/services/Events.h"
#include "game/services/ServiceKeys.h"

#include <utility>

namespace game {

void AdManager::OnCreate() {
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
}

bool AdManager::IsInterstitialReady(bool& canShow) const {
    canShow = canShowInter;
    return false;  // no advertisement network is present, so none is ever loaded
}

void AdManager::ShowInterstitialAd(InterstitialType, std::function<void()>, std::function<void()>,
                                   std::function<void()>) {
    bool canShow = false;
    if (!IsInterstitialReady(canShow)) return;
}

bool AdManager::IsRemoveAds() { return engine::Prefs::GetInt(AdManagerPrefKey::RemoveAds) == 1; }

void AdManager::DestroyAllAds() {
    engine::Prefs::SetInt(AdManagerPrefKey::RemoveAds, 1);
    Events::OnRemoveAds();
}

void AdManager::CheckInternetStatus(std::function<void(bool online)> callback) {
    StartRoutine(CheckInternet(std::move(callback)));
}

engine::Routine AdManager::CheckInternet(std::function<void(bool)> callback) {
    // Without a web client there is nothing to reach: the check answers offline a frame later.
    co_await engine::NextFrame{};
    engine::Log::Info(CheckFailedLine);
    if (callback) callback(false);
}

}  // namespace game
