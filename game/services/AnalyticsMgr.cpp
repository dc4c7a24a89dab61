#include "game/services/AnalyticsMgr.h"

#include "engine/loop/Engine.h"

namespace game {

void AnalyticsMgr::OnCreate() {
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
}

void AnalyticsMgr::ReportEvent(const std::string& eventName, const engine::AnalyticsParams& eventData) {
    engine::IAnalytics& service = engine::Engine::Current().analytics();
    service.ReportEvent(eventName, eventData);
    service.Send();
}

void AnalyticsMgr::ReportEvent(const std::string& eventName) {
    engine::IAnalytics& service = engine::Engine::Current().analytics();
    service.ReportEvent(eventName);
    service.Send();
}

}  // namespace game
