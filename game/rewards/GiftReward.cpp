/*
 * Sends the gift popup's opening event to analytics whenever the component is enabled; without an
 * AnalyticsMgr it does nothing.
 */
#include "game/rewards/GiftReward.h"

#include "game/services/AnalyticsMgr.h"

#include <string>

namespace game {

void GiftReward::OnEnable() {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(AnalyticsEvent::OpenGiftRewardPopup));
}

}  // namespace game
