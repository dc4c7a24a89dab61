#pragma once
// AnalyticsMgr: the one door to the event analytics service. It lives for the whole run; every
// report is handed to the service and sent at once.

#include "engine/sdk/Analytics.h"
#include "game/core/SceneSingleton.h"

#include <string>

namespace game {

class AnalyticsMgr : public SceneSingleton<AnalyticsMgr> {
public:
    /// Keeps its node across scene loads.
    void OnCreate() override;

    /// An event with parameters (an empty map is sent as an empty map).
    void ReportEvent(const std::string& eventName, const engine::AnalyticsParams& eventData);
    /// An event with a bare name.
    void ReportEvent(const std::string& eventName);
};

}  // namespace game
