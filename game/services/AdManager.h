#pragma once
// AdManager: the advertising service as far as a level needs it: whether an interstitial may be
// shown, showing one, the removal of advertisements bought by the player, and the internet check.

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
    /// True once the advertisements have been removed ("RemoveAds" is 1).
    [[nodiscard]] static bool IsRemoveAds();
    /// Stores the removal for good and tells the listeners of Events::RemoveAds.
    void DestroyAllAds();

    bool IsShowingAd = false;
    bool canShowInter = false;

private:
    engine::Routine CheckInternet(std::function<void(bool)> callback);
};

}  // namespace game
