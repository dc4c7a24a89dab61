/*
 * Plays the part of an ad network inside the program: loads succeed or fail by the configured
 * fill, and full-screen ads go to a presenter. Initialize, Load and refused shows answer from
 * tasks posted to the main thread, while an accepted Show reports displayed and revenue at once,
 * then hands over to the presenter, whose outcome comes back through Closed. The showing flag
 * admits one full-screen ad at a time. Banners go a separate way: a single unit that has to be
 * created and loaded before it can be shown.
 */
#include "engine/loop/Engine.h"
#include "engine/loop/MainThread.h"
#include "engine/sdk/AdMediation.h"

namespace engine {

namespace {

// ListenerOf returns a reference, so a format without a listener needs an object that outlives the
// call. Its callbacks are empty and are skipped by the tests before each call.
const AdListener NoListener{};

// Whatever is not Offline maps to no fill, so callers rule out AdFill::Fill first.
AdError LoadError(AdFill fill) {
    if (fill == AdFill::Offline) return {SimulatedAdNetwork::NoNetworkCode, "NoNetwork"};
    return {SimulatedAdNetwork::NoFillCode, "NoFill"};
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdOptions options) : settings(options) {}

double SimulatedAdNetwork::RevenueOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return 0.012;
        case AdFormat::Rewarded:
            return 0.02;
        case AdFormat::Banner:
            return 0.0008;
        case AdFormat::AppOpen:
            return 0.008;
    }
    return 0;
}

void SimulatedAdNetwork::Initialize(std::function<void()> onInitialized) {
    MainThread::Post([this, onInitialized = std::move(onInitialized)] {
        // Set ahead of the callback, so the network already counts as initialized when
        // onInitialized runs.
        initialized = true;
        if (onInitialized) onInitialized();
    });
}

void SimulatedAdNetwork::SetListener(AdFormat format, AdListener listener) { listeners[format] = std::move(listener); }

const AdListener& SimulatedAdNetwork::ListenerOf(AdFormat format) const {
    auto found = listeners.find(format);
    return found == listeners.end() ? NoListener : found->second;
}

AdInfo SimulatedAdNetwork::InfoOf(AdFormat format, const std::string& adUnit, const std::string& placement) const {
    return {.adUnitIdentifier = adUnit,
            .networkName = std::string(NetworkName),
            .placement = placement,
            .revenue = RevenueOf(format)};
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& adUnit) {
    MainThread::Post([this, format, adUnit] {
        // Looked up when the task runs, so a listener installed between the Load call and the task
        // still gets the answer.
        const AdListener& listener = ListenerOf(format);
        if (settings.fill != AdFill::Fill) {
            if (listener.loadFailed) listener.loadFailed(adUnit, LoadError(settings.fill));
            return;
        }
        // Marked before the callback, so a listener may call Show straight from loaded.
        loaded[{format, adUnit}] = true;
        if (listener.loaded) listener.loaded(adUnit, InfoOf(format, adUnit, {}));
    });
}

bool SimulatedAdNetwork::IsReady(AdFormat format, const std::string& adUnit) const {
    auto found = loaded.find({format, adUnit});
    return found != loaded.end() && found->second;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
    const AdListener& listener = ListenerOf(format);
    const AdInfo info = InfoOf(format, adUnit, placement);
    // Banners are refused here because they go through ShowBanner. A refusal leaves the loaded
    // mark alone, so an ad turned down while another was showing can be shown later.
    if (!IsReady(format, adUnit) || showing || presenter == nullptr || format == AdFormat::Banner) {
        MainThread::Post([this, format, adUnit, info] {
            const AdListener& later = ListenerOf(format);
            if (later.displayFailed) later.displayFailed(adUnit, {NotReadyCode, "AdNotReady"}, info);
        });
        return;
    }
    loaded[{format, adUnit}] = false;  // an advertisement is shown once
    // Raised before the callbacks, so a Show made from displayed or revenuePaid is refused instead
    // of stacking a second ad.
    showing = true;
    // The advertisement covers the game as another screen would.
    if (Engine::HasCurrent()) Engine::Current().SetPaused(true);
    if (listener.displayed) listener.displayed(adUnit, info);
    if (listener.revenuePaid) listener.revenuePaid(adUnit, info);
    presenter->PresentFullScreen(format, info, settings.adSeconds, [this, format, info](IAdPresenter::Outcome outcome) {
        Closed(format, info, outcome);
    });
}

void SimulatedAdNetwork::Closed(AdFormat format, const AdInfo& info, IAdPresenter::Outcome outcome) {
    // A repeated outcome finds the flag down and is dropped, so the reward is not given twice.
    if (!showing) return;
    showing = false;
    const AdListener& listener = ListenerOf(format);
    if (outcome.clicked && listener.clicked) listener.clicked(info.adUnitIdentifier, info);
    // Reported ahead of hidden, so a listener that settles things in hidden already knows whether
    // the reward was earned. A click without completion earns nothing.
    if (format == AdFormat::Rewarded && outcome.completed && listener.rewardReceived)
        listener.rewardReceived(info.adUnitIdentifier, info);
    if (listener.hidden) listener.hidden(info.adUnitIdentifier, info);
    if (Engine::HasCurrent()) Engine::Current().SetPaused(false);
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnit, BannerPosition, Color background) {
    // A second call is ignored, even for another unit, until DestroyBanner clears the first
    // banner.
    if (bannerCreated) return;
    bannerCreated = true;
    bannerUnit = adUnit;
    bannerBackground = background;
    MainThread::Post([this, adUnit] {
        // The banner may have been destroyed, or replaced by another unit, before the task ran. A
        // stale load must not mark the present banner as loaded.
        if (!bannerCreated || bannerUnit != adUnit) return;
        const AdListener& listener = ListenerOf(AdFormat::Banner);
        if (settings.fill != AdFill::Fill) {
            if (listener.loadFailed) listener.loadFailed(adUnit, LoadError(settings.fill));
            return;
        }
        bannerLoaded = true;
        if (listener.loaded) listener.loaded(adUnit, InfoOf(AdFormat::Banner, adUnit, {}));
    });
}

void SimulatedAdNetwork::ShowBanner(const std::string& adUnit) {
    if (!bannerCreated || !bannerLoaded || adUnit != bannerUnit || bannerVisible) return;
    bannerVisible = true;
    if (presenter != nullptr) presenter->SetBanner(true, bannerBackground);
    const AdListener& listener = ListenerOf(AdFormat::Banner);
    // Counted per appearance: show, hide and show again reports the revenue twice, while showing a
    // visible banner stops at the guard above.
    if (listener.revenuePaid) listener.revenuePaid(adUnit, InfoOf(AdFormat::Banner, adUnit, {}));
}

void SimulatedAdNetwork::HideBanner(const std::string& adUnit) {
    if (adUnit != bannerUnit || !bannerVisible) return;
    bannerVisible = false;
    if (presenter != nullptr) presenter->SetBanner(false, bannerBackground);
}

void SimulatedAdNetwork::DestroyBanner(const std::string& adUnit) {
    if (adUnit != bannerUnit) return;
    // Done while bannerUnit still matches. After the clear below, HideBanner would return early
    // and leave the banner on screen.
    HideBanner(adUnit);
    bannerCreated = false;
    bannerLoaded = false;
    bannerUnit.clear();
}

}  // namespace engine
