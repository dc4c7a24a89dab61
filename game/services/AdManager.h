#pragma once
// AdManager: the one way the game shows advertisements: rewarded videos, interstitials paced by
// the cooldown "CD" and a frequency counter, the banner and app-open advertisements. It keeps the
// removal of advertisements bought by the player, hands the revenue of every impression to the
// attribution service, and answers whether the internet can be reached. Lives for the whole run.

#include "engine/loop/Routine.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

enum class InterstitialType : int32_t { LevelFinish = 0 };

class AdManager : public SceneSingleton<AdManager> {
public:
    static constexpr std::string_view CheckFailedLine = "Error";
    static constexpr std::string_view CheckSucceededLine = "Success";
    static constexpr std::string_view CooldownId = "CD";
    static constexpr float FirstCooldownSeconds = 30;
    static constexpr float RetrySeconds = 3;
    static constexpr std::string_view ReadyToShowLine = "******Ready TO Show: {0}";
    static constexpr std::string_view AdNotReadyLine = "Ad not ready";

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    // --- Rewarded videos ---
    [[nodiscard]] bool IsRewardedVideoReady() const;
    /// onSucceed(true) once when the reward is earned, onSucceed(false) when the video closes
    /// without it; nothing runs when no video is ready.
    void ShowRewardedVideoAd(std::function<void(bool)> onSucceed, std::function<void()> onWatched = {},
                             std::function<void()> onClicked = {}, std::function<void()> onCanceled = {});

    // --- Interstitials ---
    /// True when the cooldown has run out and an interstitial is loaded; canShow = the cooldown
    /// has run out.
    [[nodiscard]] bool IsInterstitialReady(bool& canShow) const;
    /// Shows an interstitial when the gates let one through; onClosed runs when it closes, or at
    /// once when the frequency counter skips this request; nothing runs when the service declines.
    void ShowInterstitialAd(InterstitialType interstitialType, std::function<void()> onWatched = {},
                            std::function<void()> onClicked = {}, std::function<void()> onClosed = {});

    // --- App-open and banner ---
    [[nodiscard]] bool IsAppOpenAdReady() const;
    void ShowAppOpenAd();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    // --- Removal ---
    /// True once the advertisements have been removed ("RemoveAds" is 1).
    [[nodiscard]] static bool IsRemoveAds();
    /// Stores the removal for good, removes the banner and tells the listeners of Events::RemoveAds.
    void DestroyAllAds();

    /// Answers some frames later whether the internet can be reached.
    void CheckInternetStatus(std::function<void(bool online)> callback);

    // --- One-shot callbacks: add combines, register replaces ---
    void AddInterstitialAdClickedEvent(std::function<void()> callback);
    void RemoveInterstitialAdClickedEvent();
    void RegisterInterstitialAdClickedEvent(std::function<void()> callback);
    void AddInterstitialAdOpenedEvent(std::function<void()> callback);
    void RemoveInterstitialAdOpenedEvent();
    void RegisterInterstitialAdOpenedEvent(std::function<void()> callback);
    void AddInterstitialAdClosedEvent(std::function<void()> callback);
    void RemoveInterstitialAdClosedEvent();
    void RegisterInterstitialAdClosedEvent(std::function<void()> callback);
    void AddRewardedVideoAdWatchedEvent(std::function<void()> callback);
    void RemoveRewardedVideoAdWatchedEvent();
    void RegisterRewardedVideoAdWatchedEvent(std::function<void()> callback);
    void AddRewardedVideoAdCanceledEvent(std::function<void()> callback);
    void RemoveRewardedVideoAdCanceledEvent();
    void RegisterRewardedVideoAdCanceledEvent(std::function<void()> callback);
    void AddRewardedVideoAdClickedEvent(std::function<void()> callback);
    void RemoveRewardedVideoAdClickedEvent();
    void RegisterRewardedVideoAdClickedEvent(std::function<void()> callback);

    // Configuration (the settings file supplies the identifiers)
    std::string MediationSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string AppOpenAdUnitId;
    std::string attributionAppToken;
    engine::AttributionEnvironment attributionEnvironment = engine::AttributionEnvironment::Sandbox;
    engine::AttributionLogLevel logLevel = engine::AttributionLogLevel::Suppress;

    bool IsShowingAd = false;
    bool isPauseByAd = false;
    bool isBannerShow = false;
    bool canShowInter = false;
    std::function<void()> OnInterstitialAdClickedEvent;
    std::function<void()> OnInterstitialAdOpened;
    std::function<void()> OnInterstitialAdClosed;
    std::function<void(bool)> successRewardedVideo;
    std::function<void()> OnRewardedVideoAdWatched;
    std::function<void()> OnRewardedVideoCanceled;
    std::function<void()> OnRewardedVideoAdClickedEvent;

private:
    void UseIdentifiers();
    void FirstStartBookkeeping();
    void InitMediationAds();
    void InitAttributionSdk();
    void MediationInitialized();
    void InitAppOpen();
    void InitInterstitials();
    void InitRewarded();
    void InitBanner();

    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpenAd();
    void ShowRewardedVideo(std::function<void(bool)> success);
    void ShowInterstitial();
    /// Restarts the interstitial cooldown with the remote "ads_time".
    void CreateCountdown();
    void StartCooldown(float seconds);
    void TrackRevenue(const engine::AdInfo& info);

    engine::Routine LoadLater(void (AdManager::*load)());

    engine::IAdMediation* mediation = nullptr;
};

}  // namespace game
