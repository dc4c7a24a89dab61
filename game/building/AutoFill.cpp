/*
 * Holds the placement given to Init and runs it once a rewarded video reports that it was earned.
 * The report may come after the button is gone, so the callback keeps a handle and does nothing
 * when that is empty or when the video earned nothing.
 */
#include "game/building/AutoFill.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/localization/Translation.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/RewardedVideo.h"

#include <string>
#include <utility>

namespace game {

void AutoFill::Init(std::function<void()> callback) { action = std::move(callback); }

void AutoFill::WatchVideo() {
    RewardedVideo::Watch(std::string(Placement), Translation::Get(NotReadyPhrase),
                         [self = engine::Handle<AutoFill>(this)](bool earned) {
                             AutoFill* button = self.Get();
                             if (!earned || button == nullptr) return;
                             // Taken out first: the placement ends the hint, which hides this button.
                             if (auto place = std::exchange(button->action, nullptr)) place();
                             // Reached with or without a placement, so an earned video hides the
                             // button either way.
                             button->node().SetActive(false);
                             if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
                                 analytics->ReportEvent(std::string(EventName));
                             engine::Log::Info(std::string(FilledLine));
                         });
}

}  // namespace game
