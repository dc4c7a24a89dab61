/*
 * Takes one rewarded video from the readiness check to its recorded outcome. Watch does the check
 * and the first records, then hands Show to the loading overlay as its callback, or calls it at
 * once when there is no AniNoti. Show looks the ad service up again, because the overlay's delay
 * may lie between the two.
 */
#include "game/rewards/MenuVideo.h"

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

void Show(const std::string& placement, const std::shared_ptr<std::function<void(bool)>>& onEnd) {
    // Without a service the overlay is taken down and onEnd is not called, so a true from Watch
    // does not promise an outcome.
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) {
        if (AniNoti* notice = AniNoti::Instance()) notice->HideLoadingPanel();
        return;
    }
    ads->ShowRewardedVideoAd([placement, onEnd](bool watched) {
        // An empty onEnd is allowed; calling it unchecked would throw std::bad_function_call.
        if (*onEnd) (*onEnd)(watched);
        if (AniNoti* notice = AniNoti::Instance()) notice->HideLoadingPanel();
        Record(VideoRewardType::video_ads_watch, placement, watched ? "watched" : "canceled");
    });
}

}  // namespace

std::string MenuVideo::NotReadyNotice() { return Translation::Get(NotReadyKey, NotReadyText); }

bool MenuVideo::Watch(const std::string& placement, const std::string& notReadyNotice,
                      std::function<void(bool)> onEnd) {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        Record(VideoRewardType::video_ads_available, placement, "not_available");
        if (AniNoti* notice = AniNoti::Instance()) notice->Push(notReadyNotice);
        return false;
    }
    Record(VideoRewardType::video_ads_available, placement, "success");
    Record(VideoRewardType::video_ads_started, placement, "start");
    // Shared ownership keeps onEnd alive for the overlay's and the ad's callbacks after Watch has
    // returned.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(onEnd));
    if (AniNoti* notice = AniNoti::Instance()) {
        notice->ShowLoadingPanel(LoadingSeconds, [placement, shared] { Show(placement, shared); });
        notice->onLoaded = nullptr;
    } else {
        Show(placement, shared);
    }
    return true;
}

}  // namespace game
