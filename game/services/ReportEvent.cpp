#include "game/services/ReportEvent.h"

namespace game {

bool ReportEvent::DebugLog = true;
std::string_view VideoRewardTypeName(VideoRewardType) { return {}; }
void ReportEvent::ReportVideoWatch(VideoRewardType, const std::string&, const std::string&, const std::string&) {}
void ReportEvent::ReportVideoWatch(const std::string&, const std::string&, const std::string&, const std::string&) {}
}  // namespace game
