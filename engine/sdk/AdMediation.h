#pragma once
// The ad mediation service the game shows advertisements through: rewarded videos, interstitials,
// app-open advertisements and a banner, each loaded and shown by ad unit, with notifications on the
// main thread. SimulatedAdNetwork is the local network; it draws nothing itself but hands each
// advertisement to a presenter the game supplies.

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

enum class AdFormat : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2, AppOpen = 3 };

/// One advertisement as the network reports it; revenue is in US dollars.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

struct AdError {
    int32_t code = 0;
    std::string name;  // "NoFill"
};

/// The notifications of one format; empty ones are not sent.
struct AdListener {
    std::function<void(const std::string& adUnit, const AdInfo&)> loaded;
    std::function<void(const std::string& adUnit, const AdError&)> loadFailed;
    std::function<void(const std::string& adUnit, const AdError&, const AdInfo&)> displayFailed;
    std::function<void(const std::string& adUnit, const AdInfo&)> displayed;
    std::function<void(const std::string& adUnit, const AdInfo&)> hidden;
    std::function<void(const std::string& adUnit, const AdInfo&)> clicked;
    std::function<void(const std::string& adUnit, const AdInfo&)> revenuePaid;
    std::function<void(const std::string& adUnit, const AdInfo&)> rewardReceived;  // rewarded only
};

enum class BannerPosition : int32_t { BottomCenter = 0, TopCenter = 1 };

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts the network; `onInitialized` runs once, on a later frame.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetListener(AdFormat format, AdListener listener) = 0;
    virtual void Load(AdFormat format, const std::string& adUnit) = 0;
    [[nodiscard]] virtual bool IsReady(AdFormat format, const std::string& adUnit) const = 0;
    virtual void Show(AdFormat format, const std::string& adUnit, const std::string& placement = {}) = 0;
    /// The banner: created once (it loads by itself), then shown, hidden or destroyed.
    virtual void CreateBanner(const std::string& adUnit, BannerPosition position, Color background) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;
    virtual void DestroyBanner(const std::string& adUnit) = 0;
};

/// What the simulated network hands to the screen.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    struct Outcome {
        bool completed = false;  // ran to its end
        bool clicked = false;
    };
    /// Shows a full-screen advertisement for `seconds`; `done` runs once when it closes.
    virtual void PresentFullScreen(AdFormat format, const AdInfo& info, double seconds,
                                   std::function<void(Outcome)> done) = 0;
    /// Shows or removes the banner strip.
    virtual void SetBanner(bool visible, Color background) = 0;
};

enum class AdFill : int32_t {
    Fill = 0,     // every load fills
    NoFill = 1,   // every load fails with "NoFill"
    Offline = 2,  // every load fails with "NoNetwork"
};

struct SimulatedAdOptions {
    AdFill fill = AdFill::Fill;
    double adSeconds = 5;  // length of a full-screen advertisement
};

/// The local network: loads answer on the next frame (filled or failed by `fill`), a shown
/// advertisement goes to the presenter (none set: it fails to display), and every impression
/// pays a small fixed revenue. While a full-screen advertisement is up the application is paused,
/// as it is when a real advertisement covers the game.
class SimulatedAdNetwork final : public IAdMediation {
public:
    static constexpr std::string_view NetworkName = "House";
    static constexpr int32_t NoFillCode = 204;
    static constexpr int32_t NoNetworkCode = -1009;
    static constexpr int32_t NotReadyCode = -24;

    explicit SimulatedAdNetwork(SimulatedAdOptions options = {});

    void SetPresenter(IAdPresenter* screen) { presenter = screen; }
    const SimulatedAdOptions& options() const { return settings; }
    void SetFill(AdFill fill) { settings.fill = fill; }
    bool isInitialized() const { return initialized; }
    bool isBannerVisible() const { return bannerVisible; }
    bool isShowingFullScreen() const { return showing; }
    /// Revenue of one impression of each format, US dollars.
    static double RevenueOf(AdFormat format);

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void Initialize(std::function<void()> onInitialized) override;
    void SetListener(AdFormat format, AdListener listener) override;
    void Load(AdFormat format, const std::string& adUnit) override;
    [[nodiscard]] bool IsReady(AdFormat format, const std::string& adUnit) const override;
    void Show(AdFormat format, const std::string& adUnit, const std::string& placement = {}) override;
    void CreateBanner(const std::string& adUnit, BannerPosition position, Color background) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void DestroyBanner(const std::string& adUnit) override;

private:
    const AdListener& ListenerOf(AdFormat format) const;
    AdInfo InfoOf(AdFormat format, const std::string& adUnit, const std::string& placement) const;
    void Closed(AdFormat format, const AdInfo& info, IAdPresenter::Outcome outcome);

    SimulatedAdOptions settings;
    IAdPresenter* presenter = nullptr;
    std::string sdkKey;
    bool initialized = false;
    std::map<AdFormat, AdListener> listeners;
    std::map<std::pair<AdFormat, std::string>, bool> loaded;
    std::string bannerUnit;
    Color bannerBackground{0, 0, 0, 1};
    bool bannerCreated = false;
    bool bannerLoaded = false;
    bool bannerVisible = false;
    bool showing = false;
};

}  // namespace engine
