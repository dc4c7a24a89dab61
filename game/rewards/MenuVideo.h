#pragma once
// MenuVideo: the rewarded-video flow of the menu's offers (priced buttons, the daily calendar's
// double claim, the prize wheel, the timed reward): ask the ad service whether a video is ready;
// if not, record it, show the given notice and stop; otherwise record the start, hold the loading
// overlay for a second, show the video and hand its outcome to the caller. Every step is written
// to the video-watch record under the caller's placement.

#include <functional>
#include <string>
#include <string_view>

namespace game {

struct MenuVideo {
    static constexpr float LoadingSeconds = 1.0f;
    static constexpr std::string_view NotReadyKey = "ad_not_ready_yet";
    static constexpr std::string_view NotReadyText = "The video is not ready yet. Please try again in a moment.";

    /// The "ad_not_ready_yet" notice in the player's language.
    static std::string NotReadyNotice();
    /// False when no video was ready (nothing else happens then). `onEnd(watched)` runs once the
    /// video ends, before the overlay is hidden and the outcome recorded.
    static bool Watch(const std::string& placement, const std::string& notReadyNotice,
                      std::function<void(bool watched)> onEnd);
};

}  // namespace game
