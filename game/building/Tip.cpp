/*
 * Spends a saved count of hints and turns to a rewarded video when none are left. The count is
 * read once on start, kept in amount, written back after each spend, and the badge is drawn from
 * it. The video path leaves the count alone, because its reward is the hint itself.
 */
#include "game/building/Tip.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/building/Inventory.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/SaveSystem.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/RewardedVideo.h"

namespace game {

namespace {

void ReportHint(bool isVideo) {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(Tip::EventName), {{std::string(Tip::VideoParam), isVideo}});
}

}  // namespace

void Tip::OnStart() {
    amount = SaveSystem::LoadInt(path, StorageSaveKey::TipWhenMissing);
    Check();
}

void Tip::Check() {
    if (engine::Text* badge = noti.Get()) badge->text = amount <= 0 ? std::string(VideoBadge) : std::to_string(amount);
}

void Tip::ShowTip() {
    if (amount > 0) {
        if (Inventory* tray = Inventory::Instance()) tray->GetTip();
        amount -= 1;
        // With amount at 1, this press saves 0 and the badge turns to the video text, so the next
        // press asks for a video.
        SaveSystem::SaveInt(path, amount);
        ReportHint(false);
        engine::Log::Info(std::string(PaidLine));
    } else {
        ShowVideo();
    }
    Check();
}

void Tip::ShowVideo() {
    // The callback holds a handle instead of this, since the button may be gone when the video
    // ends; the hint and the report do not need it.
    RewardedVideo::Watch(std::string(Placement), std::string(RewardedVideo::CheckConnectionNotice),
                         [self = engine::Handle<Tip>(this)](bool earned) {
                             if (!earned) return;
                             if (Inventory* tray = Inventory::Instance()) tray->GetTip();
                             ReportHint(true);
                             engine::Log::Info(std::string(WatchedLine));
                             if (Tip* button = self.Get()) button->Check();
                         });
}

}  // namespace game
