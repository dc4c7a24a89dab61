/*
 * Runs the game's advertisements through one mediation service, along with their removal, the
 * revenue reports and an online check. OnCreate picks the identifiers and starts the service; the
 * formats get their listeners and first loads only when it reports that it is ready. After that
 * the listeners keep things going, loading the next advertisement when one closes or fails.
 * Callers' callbacks wait in one-shot slots until a listener takes them out. Three flags link the
 * paths: IsShowingAd for pauses, canShowInter for the pacing of interstitials, and the stored
 * removal preference.
 */
#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/economy/SaveSystem.h"
#include "game/rewards/Cooldown.h"
#include "game/services/Events.h"
#include "game/services/InterstitialCondition.h"
#include "game/services/OutsideServices.h"
#include "game/services/RemoteSettings.h"
#include "game/services/ServiceKeys.h"
#include "game/services/ServiceSettings.h"

#include <fmt/format.h>

#include <utility>

namespace game {

namespace {

constexpr std::string_view InterstitialLoadFailedLine = "Interstitial failed to load with error code: ";
constexpr std::string_view InterstitialDisplayFailedLine = "Interstitial failed to display with error code: ";
constexpr std::string_view ShowInterstitialLine = "Show Interstitial";
constexpr std::string_view InterstitialDismissedLine = "Interstitial dismissed";
constexpr std::string_view LoadingRewardedLine = "Loading rewarded ad";
constexpr std::string_view RewardedLoadFailedLine = "Rewarded ad failed to load with error code: ";
constexpr std::string_view RewardedDisplayFailedLine = "Rewarded ad failed to display with error code: ";
constexpr std::string_view ShowRewardedLine = "Show rewarded ad";
constexpr std::string_view RewardedDisplayedLine = "Rewarded ad displayed";
constexpr std::string_view RewardedReceivedLine = "Rewarded ad received reward";
constexpr std::string_view RewardedDismissedLine = "Rewarded ad dismissed";
constexpr std::string_view RewardedClickedLine = "Rewarded ad clicked";
constexpr std::string_view BannerLoadedLine = "Banner ad loaded";
constexpr std::string_view BannerLoadFailedLine = "Banner ad load failed";
constexpr std::string_view BannerClickedLine = "Banner ad clicked";
constexpr std::string_view RevenueCurrency = "USD";
const engine::Color BannerBackground{0, 0, 0, 1};

/// Runs a one-shot callback and clears it first, so that a re-entrant call cannot run it twice.
void RunOnce(std::function<void()>& slot) {
    // Because the slot is emptied beforehand, a callback may also register a new one for the next
    // advertisement while it runs, and that one is kept.
    if (std::function<void()> callback = std::exchange(slot, {})) callback();
}

// Adds a callback behind the one already waiting. Adding A, B and C leaves one function that runs
// A, B, C in that order, and RunOnce then clears the whole chain together. Empty callbacks are
// turned away at the start, because calling an empty std::function throws.
void Combine(std::function<void()>& slot, std::function<void()> callback) {
    if (!callback) return;
    if (!slot) {
        slot = std::move(callback);
        return;
    }
    // The captures are moved out before the new function is assigned, so the slot can safely be
    // both source and target.
    slot = [first = std::move(slot), second = std::move(callback)] {
        first();
        second();
    };
}

/// The network's notifications reach the service through a handle, so that none arrives at a
/// service that has gone.
template <class Body>
auto Notify(engine::Handle<AdManager> self, Body body) {
    return [self, body](const std::string&, const engine::AdInfo& info) {
        if (AdManager* ads = self.Get()) body(ads, info);
    };
}

// The same guard for a failed load, where the body receives the error. The ad unit's name is
// dropped, since each listener here serves a single format.
template <class Body>
auto NotifyFailure(engine::Handle<AdManager> self, Body body) {
    return [self, body](const std::string&, const engine::AdError& error) {
        if (AdManager* ads = self.Get()) body(ads, error);
    };
}

// A failed display also reports the advertisement's details. They are dropped, so that the bodies
// look the same as for a failed load.
template <class Body>
auto NotifyDisplayFailure(engine::Handle<AdManager> self, Body body) {
    return [self, body](const std::string&, const engine::AdError& error, const engine::AdInfo&) {
        if (AdManager* ads = self.Get()) body(ads, error);
    };
}

}  // namespace

// --- Start ---

void AdManager::OnCreate() {
    // When the instance check fails nothing else runs, so this start is not counted twice and the
    // services are not started again. The identifiers come before the two services because both
    // read them from the fields.
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
    UseIdentifiers();
    FirstStartBookkeeping();
    InitMediationAds();
    InitAttributionSdk();
}

void AdManager::UseIdentifiers() {
    const ServiceSettings& settings = ServiceSettings::Current();
    const bool development = engine::Application::isDevelopmentBuild();
    const AdIdentifiers& ids = development ? settings.developmentAds : settings.ads;
    MediationSdkKey = ids.mediationSdkKey;
    InterstitialAdUnitId = ids.interstitialAdUnitId;
    RewardedAdUnitId = ids.rewardedAdUnitId;
    BannerAdUnitId = ids.bannerAdUnitId;
    AppOpenAdUnitId = settings.ads.appOpenAdUnitId;  // the same in both builds
    // Like the app-open unit, the token is taken from the live settings in development builds too.
    // Only the key and the other three units differ.
    attributionAppToken = settings.ads.attributionAppToken;
}

// FirstOpen set to 1 marks an installation that has started before. The first start stores a
// PlayTime of 0, the second makes it 1 and the third 2, so it counts the starts after the first.
// RemoveAds is reset on the first start only, and a removal therefore lasts through later ones.
void AdManager::FirstStartBookkeeping() {
    if (engine::Prefs::GetInt(AdManagerPrefKey::FirstOpen) == 1) {
        engine::Prefs::SetInt(AdManagerPrefKey::PlayTime, engine::Prefs::GetInt(AdManagerPrefKey::PlayTime) + 1);
        return;
    }
    engine::Prefs::SetInt(AdManagerPrefKey::FirstOpen, 1);
    engine::Prefs::SetInt(AdManagerPrefKey::PlayTime, 0);
    engine::Prefs::SetInt(AdManagerPrefKey::RemoveAds, 0);
    SaveSystem::SaveFirstDayOpen();
}

void AdManager::InitMediationAds() {
    // Until this line the pointer is null, which is why the readiness checks and the banner
    // methods test it. It has to be set before Initialize, whose callback goes on to use it.
    mediation = &OutsideServices::Ads();
    mediation->SetSdkKey(MediationSdkKey);
    const engine::Handle<AdManager> self(this);
    // The service may finish after this object has gone, so the callback goes through a handle.
    mediation->Initialize([self] {
        if (AdManager* ads = self.Get()) ads->MediationInitialized();
    });
}

void AdManager::InitAttributionSdk() {
    OutsideServices::Attribution().Start(attributionAppToken, attributionEnvironment, logLevel);
}

void AdManager::MediationInitialized() {
    InitAppOpen();
    InitInterstitials();
    InitRewarded();
    InitBanner();
}

void AdManager::InitAppOpen() {
    const engine::Handle<AdManager> self(this);
    engine::AdListener listener;
    listener.hidden = Notify(self, [](AdManager* ads, const engine::AdInfo&) { ads->LoadAppOpenAd(); });
    listener.loadFailed = NotifyFailure(self, [](AdManager* ads, const engine::AdError&) { ads->LoadAppOpenAd(); });
    listener.displayFailed =
        NotifyDisplayFailure(self, [](AdManager* ads, const engine::AdError&) { ads->LoadAppOpenAd(); });
    listener.revenuePaid = Notify(self, [](AdManager* ads, const engine::AdInfo& info) { ads->TrackRevenue(info); });
    // The listener is in place before the first load is asked for, so the outcome of that load is
    // not missed. The other formats keep the same order.
    mediation->SetListener(engine::AdFormat::AppOpen, std::move(listener));
    LoadAppOpenAd();
}

void AdManager::InitInterstitials() {
    const engine::Handle<AdManager> self(this);
    engine::AdListener listener;
    listener.loadFailed = NotifyFailure(self, [](AdManager* ads, const engine::AdError& error) {
        engine::Log::Info(std::string(InterstitialLoadFailedLine) + error.name);
        // A failed load is tried again after a wait, so a device without a connection does not ask
        // without pause.
        ads->StartRoutine(ads->LoadLater(&AdManager::LoadInterstitial));
    });
    listener.displayFailed = NotifyDisplayFailure(self, [](AdManager* ads, const engine::AdError& error) {
        engine::Log::Info(std::string(InterstitialDisplayFailedLine) + error.name);
        ads->LoadInterstitial();
        ads->IsShowingAd = false;
    });
    // The opened callback runs once the advertisement is really on screen, not when it was
    // requested.
    listener.displayed =
        Notify(self, [](AdManager* ads, const engine::AdInfo&) { RunOnce(ads->OnInterstitialAdOpened); });
    listener.clicked =
        Notify(self, [](AdManager* ads, const engine::AdInfo&) { RunOnce(ads->OnInterstitialAdClickedEvent); });
    listener.hidden = Notify(self, [](AdManager* ads, const engine::AdInfo&) {
        RunOnce(ads->OnInterstitialAdClosed);
        // The countdown starts when the advertisement closes, so the time spent watching it does
        // not count towards the wait for the next one.
        ads->CreateCountdown();
        engine::Log::Info(InterstitialDismissedLine);
        ads->LoadInterstitial();
        ads->IsShowingAd = false;
    });
    listener.revenuePaid = Notify(self, [](AdManager* ads, const engine::AdInfo& info) { ads->TrackRevenue(info); });
    mediation->SetListener(engine::AdFormat::Interstitial, std::move(listener));
    // Interstitials are held back for a first period after the start. The load below goes ahead
    // meanwhile, so that one can be ready when the period ends.
    StartCooldown(FirstCooldownSeconds);
    LoadInterstitial();
}

void AdManager::InitRewarded() {
    const engine::Handle<AdManager> self(this);
    engine::AdListener listener;
    listener.loadFailed = NotifyFailure(self, [](AdManager* ads, const engine::AdError& error) {
        engine::Log::Info(std::string(RewardedLoadFailedLine) + error.name);
        ads->StartRoutine(ads->LoadLater(&AdManager::LoadRewardedAd));
    });
    listener.displayFailed = NotifyDisplayFailure(self, [](AdManager* ads, const engine::AdError& error) {
        engine::Log::Info(std::string(RewardedDisplayFailedLine) + error.name);
        ads->LoadRewardedAd();
        ads->IsShowingAd = false;
    });
    listener.displayed = Notify(self, [](AdManager* ads, const engine::AdInfo&) {
        engine::Log::Info(RewardedDisplayedLine);
        // The watched callback runs as soon as the video appears. The reward event tries the same
        // slot and normally finds it empty, so whichever event comes first runs the callback and
        // it does not run twice.
        RunOnce(ads->OnRewardedVideoAdWatched);
    });
    listener.rewardReceived = Notify(self, [](AdManager* ads, const engine::AdInfo&) {
        engine::Log::Info(RewardedReceivedLine);
        // Taking the result out of its slot settles the request. The closing event that follows
        // finds the slot empty and does not report a failure after the success. A rewarded video
        // also restarts the interstitial countdown, so the player is not shown an interstitial
        // right after it.
        if (std::function<void(bool)> result = std::exchange(ads->successRewardedVideo, {})) {
            result(true);
            ads->CreateCountdown();
        }
        RunOnce(ads->OnRewardedVideoAdWatched);
    });
    listener.hidden = Notify(self, [](AdManager* ads, const engine::AdInfo&) {
        engine::Log::Info(RewardedDismissedLine);
        // A result still waiting here means the video closed before any reward came, so the caller
        // is told false.
        if (std::function<void(bool)> result = std::exchange(ads->successRewardedVideo, {})) result(false);
        RunOnce(ads->OnRewardedVideoCanceled);
        ads->LoadRewardedAd();
        ads->IsShowingAd = false;
    });
    listener.clicked = Notify(self, [](AdManager* ads, const engine::AdInfo&) {
        engine::Log::Info(RewardedClickedLine);
        RunOnce(ads->OnRewardedVideoAdClickedEvent);
    });
    listener.revenuePaid = Notify(self, [](AdManager* ads, const engine::AdInfo& info) { ads->TrackRevenue(info); });
    mediation->SetListener(engine::AdFormat::Rewarded, std::move(listener));
    LoadRewardedAd();
}

void AdManager::InitBanner() {
    // With advertisements removed, no banner is created and no listener is set.
    if (IsRemoveAds()) return;
    const engine::Handle<AdManager> self(this);
    engine::AdListener listener;
    listener.loaded = Notify(self, [](AdManager* ads, const engine::AdInfo&) {
        engine::Log::Info(BannerLoadedLine);
        // The removal is checked again, because the player may have removed advertisements between
        // the request and this load. While isBannerShow is set, a later load does not call
        // ShowBanner, so a banner hidden by HideBanner is not brought back by new content.
        if (!IsRemoveAds() && !ads->isBannerShow) {
            ads->ShowBanner();
            ads->isBannerShow = true;
        }
    });
    listener.loadFailed =
        NotifyFailure(self, [](AdManager*, const engine::AdError&) { engine::Log::Info(BannerLoadFailedLine); });
    listener.clicked = Notify(self, [](AdManager*, const engine::AdInfo&) { engine::Log::Info(BannerClickedLine); });
    listener.revenuePaid = Notify(self, [](AdManager* ads, const engine::AdInfo& info) { ads->TrackRevenue(info); });
    mediation->SetListener(engine::AdFormat::Banner, std::move(listener));
    mediation->CreateBanner(BannerAdUnitId, engine::BannerPosition::BottomCenter, BannerBackground);
}

// --- Loading ---

void AdManager::LoadInterstitial() {
    // This check also ends the retries: if advertisements are removed while LoadLater waits, the
    // load it then calls returns here and no further failure can follow.
    if (IsRemoveAds()) return;
    mediation->Load(engine::AdFormat::Interstitial, InterstitialAdUnitId);
}

// There is no removal check here, so rewarded videos stay available to a player who has removed
// the other advertisements.
void AdManager::LoadRewardedAd() {
    engine::Log::Info(LoadingRewardedLine);
    mediation->Load(engine::AdFormat::Rewarded, RewardedAdUnitId);
}

void AdManager::LoadAppOpenAd() { mediation->Load(engine::AdFormat::AppOpen, AppOpenAdUnitId); }

// One routine serves both formats, since the load method to call is passed in as a member pointer.
engine::Routine AdManager::LoadLater(void (AdManager::*load)()) {
    // Real time: a paused game (time scale 0) still gets its advertisements back.
    co_await engine::SecondsRealtime{RetrySeconds};
    (this->*load)();
}

// --- Rewarded videos ---

bool AdManager::IsRewardedVideoReady() const {
    // False until the mediation service has been set up, so it can be asked at any time after
    // construction.
    return mediation != nullptr && mediation->IsReady(engine::AdFormat::Rewarded, RewardedAdUnitId);
}

void AdManager::ShowRewardedVideoAd(std::function<void(bool)> onSucceed, std::function<void()> onWatched,
                                    std::function<void()> onClicked, std::function<void()> onCanceled) {
    // Development builds grant the reward at once without showing a video. The other three
    // callbacks are dropped and the slots stay as they were.
    if (engine::Application::isDevelopmentBuild()) {
        if (onSucceed) onSucceed(true);
        return;
    }
    // An empty argument leaves its slot alone, so a callback added earlier still runs. One that is
    // given replaces whatever was waiting.
    if (onWatched) OnRewardedVideoAdWatched = std::move(onWatched);
    if (onClicked) OnRewardedVideoAdClickedEvent = std::move(onClicked);
    if (onCanceled) OnRewardedVideoCanceled = std::move(onCanceled);
    ShowRewardedVideo(std::move(onSucceed));
}

void AdManager::ShowRewardedVideo(std::function<void(bool)> success) {
    successRewardedVideo = std::move(success);
    // With no video ready, the result callback is cleared without being called, so a video shown
    // later cannot answer this old request.
    if (!IsRewardedVideoReady()) {
        successRewardedVideo = {};
        engine::Log::Warning(AdNotReadyLine);
        return;
    }
    // Set before the video goes up, because the video may pause the game and OnApplicationPause
    // reads the flag at that moment.
    IsShowingAd = true;
    engine::Log::Info(ShowRewardedLine);
    mediation->Show(engine::AdFormat::Rewarded, RewardedAdUnitId);
}

// --- Interstitials ---

bool AdManager::IsInterstitialReady(bool& canShow) const {
    // canShow reports the countdown alone, while the return value also needs a loaded
    // advertisement. A caller can thus tell waiting for the countdown from waiting for a load.
    canShow = canShowInter;
    return canShowInter && mediation != nullptr &&
           mediation->IsReady(engine::AdFormat::Interstitial, InterstitialAdUnitId);
}

// Shows an interstitial only at some of the calls, counted separately for each type. With a
// condition of 3 and a count of 1, the first call raises the count to 2, the second to 3, and the
// third shows the advertisement and sets it back to 1. Calls made while none may be shown or none
// is ready return early and leave the count as it is.
void AdManager::ShowInterstitialAd(InterstitialType interstitialType, std::function<void()> onWatched,
                                   std::function<void()> onClicked, std::function<void()> onClosed) {
    bool canShow = false;
    if (IsRemoveAds() || !IsInterstitialReady(canShow)) return;
    int32_t current = InterstitialCondition::GetCurrent(interstitialType);
    const int32_t condition = InterstitialCondition::GetCondition(interstitialType);
    if (current < condition) {
        // On a skipped turn the closed callback runs straight away, so a caller that continues
        // from it is not held up. The other two are not used.
        if (onClosed) onClosed();
        ++current;
    } else {
        // The callbacks go into their slots before the advertisement is shown, since the listener
        // takes them from there.
        if (onWatched) OnInterstitialAdOpened = std::move(onWatched);
        if (onClicked) OnInterstitialAdClickedEvent = std::move(onClicked);
        if (onClosed) OnInterstitialAdClosed = std::move(onClosed);
        ShowInterstitial();
        // The count restarts at 1 and not 0, so that the length of the cycle equals the condition.
        current = 1;
    }
    InterstitialCondition::SetCurrent(interstitialType, current);
}

void AdManager::ShowInterstitial() {
    if (IsRemoveAds()) return;
    if (!mediation->IsReady(engine::AdFormat::Interstitial, InterstitialAdUnitId)) {
        engine::Log::Warning(AdNotReadyLine);
        return;
    }
    // No second interstitial may start from here on. When this one closes, the listener starts the
    // countdown that allows the next.
    canShowInter = false;
    IsShowingAd = true;
    engine::Log::Info(ShowInterstitialLine);
    mediation->Show(engine::AdFormat::Interstitial, InterstitialAdUnitId);
}

// Shuts interstitials off and lets the countdown's end allow them again. The countdown carries an
// identifier, by which CreateCountdown can find and stop it.
void AdManager::StartCooldown(float seconds) {
    canShowInter = false;
    const engine::Handle<AdManager> self(this);
    Cooldown::Create(
        seconds,
        [self] {
            AdManager* ads = self.Get();
            if (ads == nullptr) return;
            ads->canShowInter = true;
            engine::Log::Info(fmt::format(ReadyToShowLine, "True"));
        },
        CooldownId);
}

void AdManager::CreateCountdown() {
    canShowInter = false;
    // The old countdown must go first. With 10 seconds left on it and a new one of 60, it would
    // otherwise allow interstitials again after 10.
    Cooldown::Kill(CooldownId);
    // The length is read from the remote settings at every restart, so a changed value applies
    // from the next countdown.
    StartCooldown(static_cast<float>(RemoteSettings::GetInt(RemoteKey::AdsTime)));
}

// --- App-open and banner ---

bool AdManager::IsAppOpenAdReady() const {
    return mediation != nullptr && mediation->IsReady(engine::AdFormat::AppOpen, AppOpenAdUnitId);
}

// Tests only that an advertisement is ready. The removal check is made in OnApplicationPause, and
// another caller has to make its own.
void AdManager::ShowAppOpenAd() {
    if (IsAppOpenAdReady()) mediation->Show(engine::AdFormat::AppOpen, AppOpenAdUnitId);
}

void AdManager::ShowBanner() {
    if (IsRemoveAds() || mediation == nullptr) return;
    mediation->ShowBanner(BannerAdUnitId);
}

// Works after a removal as well, unlike ShowBanner: DestroyAllAds has already stored the
// preference when it calls this.
void AdManager::HideBanner() {
    if (mediation != nullptr) mediation->HideBanner(BannerAdUnitId);
}

void AdManager::DestroyBanner() {
    if (mediation != nullptr) mediation->DestroyBanner(BannerAdUnitId);
}

// Shows an app-open advertisement when the player comes back to the game, but not when the pause
// came from an interstitial or a rewarded video. The cause is noted at the pause, because the
// closing listener may have cleared IsShowingAd by the time the game resumes. The note is used up
// by one resume, so the next ordinary return counts again.
void AdManager::OnApplicationPause(bool paused) {
    if (paused) {
        isPauseByAd = IsShowingAd;
        return;
    }
    if (isPauseByAd) {
        isPauseByAd = false;
        return;
    }
    if (!IsRemoveAds() && IsAppOpenAdReady()) ShowAppOpenAd();
}

// --- Removal ---

bool AdManager::IsRemoveAds() { return engine::Prefs::GetInt(AdManagerPrefKey::RemoveAds) == 1; }

// The preference is stored first, so that anything asking IsRemoveAds from here on already gets
// the new answer. Those told by OnRemoveAds come last and find the banner gone.
void AdManager::DestroyAllAds() {
    engine::Prefs::SetInt(AdManagerPrefKey::RemoveAds, 1);
    HideBanner();
    DestroyBanner();
    Events::OnRemoveAds();
}

// --- Revenue ---

void AdManager::TrackRevenue(const engine::AdInfo& info) {
    // All four formats report here through their revenuePaid listeners. The amount is passed on
    // unchanged and labelled with the fixed currency, so no conversion takes place.
    OutsideServices::Attribution().TrackAdRevenue({
        .source = std::string(engine::JsonLinesAttribution::MediationSource),
        .revenue = info.revenue,
        .currency = std::string(RevenueCurrency),
        .network = info.networkName,
        .adUnit = info.adUnitIdentifier,
        .placement = info.placement,
    });
}

// --- Internet check ---

void AdManager::CheckInternetStatus(std::function<void(bool online)> callback) {
    // One probe of the engine's reachability address; offline (no address) answers a frame later.
    engine::Engine::Current().reachability().Check([callback = std::move(callback)](bool reachable) {
        engine::Log::Info(std::string(reachable ? CheckSucceededLine : CheckFailedLine));
        // The callback may be empty, in which case the check only writes its log line.
        if (callback) callback(reachable);
    });
}

// --- One-shot callbacks ---

void AdManager::AddInterstitialAdClickedEvent(std::function<void()> callback) {
    // For each event, Add runs the new callback after those waiting, Register replaces them, and
    // Remove drops them without running them. A registration lasts for one event, because RunOnce
    // empties the slot, and must be made again for the next advertisement.
    Combine(OnInterstitialAdClickedEvent, std::move(callback));
}
void AdManager::RemoveInterstitialAdClickedEvent() { OnInterstitialAdClickedEvent = {}; }
void AdManager::RegisterInterstitialAdClickedEvent(std::function<void()> callback) {
    OnInterstitialAdClickedEvent = std::move(callback);
}
void AdManager::AddInterstitialAdOpenedEvent(std::function<void()> callback) {
    Combine(OnInterstitialAdOpened, std::move(callback));
}
void AdManager::RemoveInterstitialAdOpenedEvent() { OnInterstitialAdOpened = {}; }
void AdManager::RegisterInterstitialAdOpenedEvent(std::function<void()> callback) {
    OnInterstitialAdOpened = std::move(callback);
}
// Callbacks added here are replaced if the next shown ShowInterstitialAd brings a closed callback
// of its own.
void AdManager::AddInterstitialAdClosedEvent(std::function<void()> callback) {
    Combine(OnInterstitialAdClosed, std::move(callback));
}
void AdManager::RemoveInterstitialAdClosedEvent() { OnInterstitialAdClosed = {}; }
void AdManager::RegisterInterstitialAdClosedEvent(std::function<void()> callback) {
    OnInterstitialAdClosed = std::move(callback);
}
void AdManager::AddRewardedVideoAdWatchedEvent(std::function<void()> callback) {
    Combine(OnRewardedVideoAdWatched, std::move(callback));
}
void AdManager::RemoveRewardedVideoAdWatchedEvent() { OnRewardedVideoAdWatched = {}; }
void AdManager::RegisterRewardedVideoAdWatchedEvent(std::function<void()> callback) {
    OnRewardedVideoAdWatched = std::move(callback);
}
void AdManager::AddRewardedVideoAdCanceledEvent(std::function<void()> callback) {
    Combine(OnRewardedVideoCanceled, std::move(callback));
}
void AdManager::RemoveRewardedVideoAdCanceledEvent() { OnRewardedVideoCanceled = {}; }
void AdManager::RegisterRewardedVideoAdCanceledEvent(std::function<void()> callback) {
    OnRewardedVideoCanceled = std::move(callback);
}
// Only the first click on a video runs these; a second click finds the slot empty.
void AdManager::AddRewardedVideoAdClickedEvent(std::function<void()> callback) {
    Combine(OnRewardedVideoAdClickedEvent, std::move(callback));
}
void AdManager::RemoveRewardedVideoAdClickedEvent() { OnRewardedVideoAdClickedEvent = {}; }
void AdManager::RegisterRewardedVideoAdClickedEvent(std::function<void()> callback) {
    OnRewardedVideoAdClickedEvent = std::move(callback);
}

}  // namespace game
