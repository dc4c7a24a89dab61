#include "game/services/RewardedVideo.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/ReportEvent.h"

#include <utility>

namespace game {

namespace {

constexpr std::string_view NotAvailable = "not_available";
constexpr std::string_view Success = "success";
constexpr std::string_view Start = "start";
constexpr std::string_view Watched = "watched";
constexpr std::string_view Canceled = "canceled";

void Record(VideoRewardType step, const std::string& placement, std::string_view result) {
    ReportEvent::ReportVideoWatch(step, std::string(RewardedVideo::AdType), placement, std::string(result));
}

}  // namespace

bool RewardedVideo::Watch(std::string placement, std::string notReadyNotice, std::function<void(bool)> onDone) {
    AdManager* ads = AdManager::Instance();
    RewardedVideo* flow = engine::SceneManager::FindAny<RewardedVideo>();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        Record(VideoRewardType::video_ads_available, placement, NotAvailable);
        if (flow != nullptr)
            flow->ShowNotice(notReadyNotice);
        else
            engine::Log::Warning(notReadyNotice);
        return false;
    }
    Record(VideoRewardType::video_ads_available, placement, Success);
    Record(VideoRewardType::video_ads_started, placement, Start);
    if (flow == nullptr) flow = Instance();
    flow->SetLoading(true);
    flow->StartRoutine(flow->ShowVideo(std::move(placement), std::move(onDone)));
    return true;
}

engine::Routine RewardedVideo::ShowVideo(std::string placement, std::function<void(bool)> onDone) {
    co_await engine::Seconds{LoadingSeconds};
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) co_return;
    ads->ShowRewardedVideoAd(
        [self = engine::Handle<RewardedVideo>(this), placement, done = std::move(onDone)](bool earned) {
            if (done) done(earned);
            if (RewardedVideo* flow = self.Get()) flow->SetLoading(false);
            Record(VideoRewardType::video_ads_watch, placement, earned ? Watched : Canceled);
        });
}

void RewardedVideo::ShowNotice(const std::string& text) {
    engine::Log::Info(text);
    engine::Text* label = notice.Get();
    if (label == nullptr) return;
    label->text = text;
    label->node().SetActive(true);
    StartRoutine(HideNoticeLater(++noticesShown));
}

engine::Routine RewardedVideo::HideNoticeLater(int shownAt) {
    co_await engine::Seconds{NoticeSeconds};
    // A later notice keeps its own time on screen.
    if (shownAt != noticesShown) co_return;
    if (engine::Text* label = notice.Get()) label->node().SetActive(false);
}

bool RewardedVideo::IsLoading() const {
    const engine::Node* cover = loading.Get();
    return cover != nullptr && cover->activeSelf();
}

void RewardedVideo::SetLoading(bool shown) {
    if (engine::Node* cover = loading.Get()) cover->SetActive(shown);
}

}  // namespace game
