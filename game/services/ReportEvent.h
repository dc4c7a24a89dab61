#pragma once
// ReportEvent: the video-watch record written at each step of an advertisement (available,
// started, watched), and VideoRewardType, the step it names. The record goes to the developer log
// only; nothing is sent.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class VideoRewardType : int32_t { video_ads_available = 0, video_ads_started = 1, video_ads_watch = 2 };

/// "video_ads_available", ...
std::string_view VideoRewardTypeName(VideoRewardType type);

class ReportEvent {
public:
    static constexpr std::string_view RecordLine = "**********{0} : {1} \n";

    /// Starts an internet check (its answer is not awaited), then logs the record "ad_type",
    /// "placement", "result", "connection" one line each.
    static void ReportVideoWatch(VideoRewardType event, const std::string& adType, const std::string& placement,
                                 const std::string& result);
    /// The same, with the step named by its text ("video_ads_available").
    static void ReportVideoWatch(const std::string& event, const std::string& adType, const std::string& placement,
                                 const std::string& result);

    static bool DebugLog;
};

}  // namespace game
