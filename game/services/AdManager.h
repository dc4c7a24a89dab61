#pragma once
// AdManager: the advertising service as far as a level needs it: whether an interstitial may be
// shown, showing one, and the internet check. Locally no advertisement network is present, so
// nothing is ever ready and nothing is shown.

#include "engine/loop/Routine.h"
#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <functional>

namespace game {

enum class InterstitialType : int32_t { LevelFinish = 0 };

class AdManager : public SceneSingleton<AdManager> {
public:
    static constexpr std::string_view CheckFailedLine = "Error";
    static constexpr std::string_view CheckSucceededLine = "Success";

    /// Keeps its node across scene loads.
    void OnCreate() override;

    /// True when the pacing allows one and an interstitial is loaded; canShow tells whether the
    /// pacing allows one.
    [[nodiscard]] bool IsInterstitialReady(bool& canShow) const;
    /// Shows an interstitial when one is ready; otherwise returns without running any callback.
    void ShowInterstitialAd(InterstitialType interstitialType, std::function<void()> onWatched = {},
                            std::function<void()> onClicked = {}, std::function<void()> onClosed = {});
    /// Answers some frames later whether the internet can be reached.
    void CheckInternetStatus(std::function<void(bool online)> callback);

    /// True once the no-ads purchase is stored.
    [[nodiscard]] bool IsRemoveAds() const;
    /// Locally no network serves app-open or rewarded advertisements: they are ready only when a
    /// stand-in marks them loaded (appOpenLoaded, rewardedLoaded).
    [[nodiscard]] bool IsAppOpenAdReady() const { return appOpenLoaded; }
    void ShowAppOpenAd();
    [[nodiscard]] bool IsRewardedVideoReady() const { return rewardedLoaded; }
    /// Shows a ready rewarded video; onFinished hears whether it was watched to the end (the
    /// stand-in answers rewardedWatched a frame later). Not ready: nothing runs.
    void ShowRewardedVideoAd(std::function<void(bool watched)> onFinished);

    bool IsShowingAd = false;
    bool appOpenLoaded = false;
    int appOpenShown = 0;
    bool rewardedLoaded = false;
    bool rewardedWatched = true;
    bool canShowInter = false;

private:
    engine::Routine CheckInternet(std::function<void(bool)> callback);
    engine::Routine FinishRewarded(std::function<void(bool)> onFinished);
};

}  // namespace game
