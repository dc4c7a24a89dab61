/*
 * Runs the rewarded-video flow behind a dialog and hands the outcome to two callbacks stored by
 * Init(). Reward() checks that a video is ready, waits behind the loading overlay when there is an
 * AniNoti, then asks AdManager for the video; the result callback closes the dialog and calls
 * OnSuccess for a watched video only. A canceled video does not close the dialog and calls neither
 * callback, since OnFailure belongs to Cancel().
 */
#include "game/rewards/DoubleReward.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/AniNoti.h"
#include "game/services/AdManager.h"
#include "game/services/ReportEvent.h"
#include "game/ui/Dialog.h"

namespace game {

namespace {

constexpr std::string_view Rewarded = "rewarded";

}  // namespace

void DoubleReward::Open() {
    node().SetActive(true);
    if (engine::Node* d = dialog.Get()) OpenPanel(*d);
}

void DoubleReward::Init(const std::string& sprite, const std::string& message, std::function<void()> success,
                        std::function<void()> fail) {
    if (engine::Text* t = text.Get()) t->text = message;
    if (engine::Image* i = image.Get()) i->sprite = sprite;
    OnSuccess = std::move(success);
    OnFailure = std::move(fail);
}

bool DoubleReward::IsDialogOpen() const {
    const engine::Node* d = dialog.Get();
    return d != nullptr && d->activeInHierarchy();
}

void DoubleReward::Reward(const std::string& placement) {
    const std::string adType(Rewarded);
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        ReportEvent::ReportVideoWatch(VideoRewardType::video_ads_available, adType, placement, "not_available");
        if (AniNoti* notice = AniNoti::Instance()) notice->Push(std::string(AniNoti::CheckInternetText));
        return;
    }
    ReportEvent::ReportVideoWatch(VideoRewardType::video_ads_available, adType, placement, "success");
    ReportEvent::ReportVideoWatch(VideoRewardType::video_ads_started, adType, placement, "start");
    // The overlay and the video can outlast this call, so the lambdas hold a handle and test it
    // before touching the component; placement and adType are captured by value for the same
    // reason.
    const engine::Handle<DoubleReward> self(this);
    auto show = [self, placement, adType] {
        AdManager* service = AdManager::Instance();
        if (!self || service == nullptr) return;
        service->ShowRewardedVideoAd([self, placement, adType](bool watched) {
            if (!self) return;
            if (watched) {
                // The dialog closes before OnSuccess runs, so whatever the callback opens comes
                // after this close.
                if (self->turnOffWhenGive)
                    if (engine::Node* d = self->dialog.Get()) ClosePanel(*d);
                if (self->OnSuccess) self->OnSuccess();
            }
            if (AniNoti* notice = AniNoti::Instance()) notice->HideLoadingPanel();
            ReportEvent::ReportVideoWatch(VideoRewardType::video_ads_watch, adType, placement,
                                          watched ? "watched" : "canceled");
        });
    };
    if (AniNoti* notice = AniNoti::Instance())
        notice->ShowLoadingPanel(LoadingSeconds, show);
    else
        show();
}

void DoubleReward::Cancel() {
    if (OnFailure) OnFailure();
}

}  // namespace game
