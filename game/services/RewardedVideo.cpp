/*
 * Plays a rewarded video in two stages: Watch checks readiness and puts up the loading panel, then
 * ShowVideo starts the ad and settles the outcome. The caller's callbacks travel by value through
 * both, since the caller's own copies may be gone by then.
 */
#include "game/services/RewardedVideo.h"

#include "game/localization/Translation.h"
#include "game/rewards/AniNoti.h"
#include "game/services/AdManager.h"
#include "game/services/ReportEvent.h"

#include <memory>
#include <utility>

namespace game {

namespace {

constexpr std::string_view AdType = "rewarded";

void Record(VideoRewardType step, const std::string& placement, std::string_view result) {
    ReportEvent::ReportVideoWatch(step, std::string(AdType), placement, std::string(result));
}

void ShowVideo(const std::string& placement, std::function<void()> onReward, std::function<void(bool)> onDone) {
    // Looked up again because the loading panel's delay lies between this and the check in Watch.
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    Record(VideoRewardType::video_ads_started, placement, "start");
    ads->ShowRewardedVideoAd([placement, onReward = std::move(onReward), onDone = std::move(onDone)](bool earned) {
        // The panel is hidden first, so whatever the callbacks show does not compete with it.
        if (AniNoti* shown = AniNoti::Instance()) shown->HideLoadingPanel();
        Record(VideoRewardType::video_ads_watch, placement, earned ? "watched" : "canceled");
        // The reward is granted before onDone, so onDone can rely on it. Either function may be
        // empty.
        if (earned && onReward) onReward();
        if (onDone) onDone(earned);
    });
}

}  // namespace

void RewardedVideo::Watch(const std::string& placement, std::function<void()> onReward,
                          std::function<void(bool)> onDone) {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        Record(VideoRewardType::video_ads_available, placement, "not_available");
        if (AniNoti* notice = AniNoti::Instance()) notice->Push(Translation::Get(NotReadyKey, NotReadyText));
        return;
    }
    Record(VideoRewardType::video_ads_available, placement, "success");
    AniNoti* notice = AniNoti::Instance();
    // Without an AniNoti there is no panel to wait for, so the video starts at once.
    if (notice == nullptr) {
        ShowVideo(placement, std::move(onReward), std::move(onDone));
        return;
    }
    notice->ShowLoadingPanel(LoadingSeconds, [placement, onReward = std::move(onReward), onDone = std::move(onDone)] {
        ShowVideo(placement, onReward, onDone);
    });
}

}  // namespace game
