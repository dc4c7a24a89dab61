#include "game/services/AnalyticsMgr.h"

namespace game {

void AnalyticsMgr::OnCreate() { CheckInstance(); }
void AnalyticsMgr::ReportEvent(const std::string&, const engine::AnalyticsParams&) {}
void AnalyticsMgr::ReportEvent(const std::string&) {}
}  // namespace game
