#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/services/ServiceKeys.h"

#include <string>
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

bool AdManager::IsRemoveAds() const { return engine::Prefs::GetInt(AdManagerPrefKey::RemoveAds, 0) == 1; }

void AdManager::ShowAppOpenAd() {
    if (!IsAppOpenAdReady()) return;
    appOpenLoaded = false;
    ++appOpenShown;
}

void AdManager::ShowRewardedVideoAd(std::function<void(bool)> onSucceed, std::function<void()> onWatched,
                                    std::function<void()> /*onClicked*/, std::function<void()> onCanceled) {
    if (!rewardedVideoLoaded) {
        engine::Log::Warning(std::string(AdNotReadyLine));
        return;
    }
    IsShowingAd = true;
    StartRoutine(PlayRewarded(std::move(onSucceed), std::move(onWatched), std::move(onCanceled)));
}

engine::Routine AdManager::PlayRewarded(std::function<void(bool)> onSucceed, std::function<void()> onWatched,
                                        std::function<void()> onCanceled) {
    co_await engine::NextFrame{};
    if (onWatched) onWatched();
    IsShowingAd = false;
    if (onSucceed) onSucceed(rewardedVideoEarns);
    if (onCanceled) onCanceled();  // runs on every close, earned or not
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
