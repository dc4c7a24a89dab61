/*
 * Both ReportVideoWatch overloads end in WriteRecord, which starts a connectivity check if an
 * AdManager exists and then logs the record as a single message. VideoRewardTypeName separately
 * maps a step to its text.
 */
#include "game/services/ReportEvent.h"

#include "engine/core/Log.h"
#include "game/services/AdManager.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace game {

bool ReportEvent::DebugLog = true;

namespace {

// Indexed by the enum's value, so the order must follow VideoRewardType: 0 available, 1 started, 2
// watch.
constexpr std::array<std::string_view, 3> VideoRewardTypeNames{"video_ads_available", "video_ads_started",
                                                               "video_ads_watch"};

void WriteRecord(const std::string& adType, const std::string& placement, const std::string& result) {
    // Comes before the DebugLog test, so turning the log off does not stop the check.
    if (AdManager* ads = AdManager::Instance()) ads->CheckInternetStatus([](bool) {});
    if (!ReportEvent::DebugLog) return;
    const std::array<std::pair<std::string_view, std::string_view>, 4> record{{
        {"ad_type", adType},
        {"placement", placement},
        {"result", result},
        {"connection", "True"},
    }};
    std::string message;
    for (const auto& [key, value] : record) message += fmt::format(ReportEvent::RecordLine, key, value);
    engine::Log::Info(message);
}

}  // namespace

std::string_view VideoRewardTypeName(VideoRewardType type) {
    // A negative value becomes a huge index in the unsigned cast, so one comparison covers both
    // ends of the range.
    const auto index = static_cast<std::size_t>(type);
    return index < VideoRewardTypeNames.size() ? VideoRewardTypeNames[index] : std::string_view{};
}

void ReportEvent::ReportVideoWatch(VideoRewardType, const std::string& adType, const std::string& placement,
                                   const std::string& result) {
    WriteRecord(adType, placement, result);
}

void ReportEvent::ReportVideoWatch(const std::string&, const std::string& adType, const std::string& placement,
                                   const std::string& result) {
    WriteRecord(adType, placement, result);
}

}  // namespace game
