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
    static constexpr std::string_view AdNotReadyLine = "Ad not ready";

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
    /// stand-in marks them loaded (appOpenLoaded, rewardedVideoLoaded).
    [[nodiscard]] bool IsAppOpenAdReady() const { return appOpenLoaded; }
    void ShowAppOpenAd();
    /// True when a rewarded video is loaded.
    [[nodiscard]] bool IsRewardedVideoReady() const { return rewardedVideoLoaded; }
    /// Shows the loaded rewarded video; a frame later onWatched runs as it shows, onSucceed once with
    /// whether the reward was earned, and onCanceled as it closes. Without a loaded video it warns
    /// "Ad not ready" and runs nothing.
    void ShowRewardedVideoAd(std::function<void(bool earned)> onSucceed, std::function<void()> onWatched = {},
                             std::function<void()> onClicked = {}, std::function<void()> onCanceled = {});

    bool IsShowingAd = false;
    bool appOpenLoaded = false;
    int appOpenShown = 0;
    bool canShowInter = false;
    // Locally no advertisement network fills, so no rewarded video is ever loaded; a stand-in
    // network (or a test) sets these: a video is loaded, and watching it earns the reward.
    bool rewardedVideoLoaded = false;
    bool rewardedVideoEarns = true;

private:
    engine::Routine CheckInternet(std::function<void(bool)> callback);
    engine::Routine PlayRewarded(std::function<void(bool)> onSucceed, std::function<void()> onWatched,
                                 std::function<void()> onCanceled);
};

}  // namespace game
