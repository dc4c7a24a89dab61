#pragma once
// RewardedVideo: the one way a feature pays for a watched video. It asks the ad service whether a
// video is ready; if not it shows the "ad_not_ready_yet" notice and stops; otherwise it shows the
// loading overlay, shows the video and grants the reward only when the service reports it earned.
// Each step is written to the video-watch record under the caller's placement.

#include <functional>
#include <string>

namespace game {

struct RewardedVideo {
    static constexpr std::string_view NotReadyKey = "ad_not_ready_yet";
    static constexpr std::string_view NotReadyText = "The video is not ready yet. Please try again in a moment.";
    static constexpr float LoadingSeconds = 0.5f;

    /// Runs the pattern; `onReward` runs only for a video watched to its end, `onDone(earned)`
    /// runs once the flow ends either way (not when no video was ready).
    static void Watch(const std::string& placement, std::function<void()> onReward,
                      std::function<void(bool earned)> onDone = {});
};

}  // namespace game
