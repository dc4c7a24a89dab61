#pragma once
// RewardedVideo: the one way the level asks for a rewarded video, and the notice and loading cover
// that go with it. It checks that a video is ready (else records "not_available" and shows the
// caller's notice), records "success" and "start", shows the loading cover, asks the ad service
// for the video a second later, and hands over whether the reward was earned after recording
// "watched" or "canceled". One lives in the level interface; without one the flow still runs, with
// nothing to show.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "game/core/SceneSingleton.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class RewardedVideo : public SceneSingleton<RewardedVideo> {
public:
    static constexpr std::string_view AdType = "rewarded";
    static constexpr float LoadingSeconds = 1.0f;
    static constexpr float NoticeSeconds = 2.0f;
    /// The notice of the hint button when no video is ready.
    static constexpr std::string_view CheckConnectionNotice = "Please check your internet connection.";

    /// Runs the video flow for `placement`; onDone(earned) runs once when a video was shown.
    /// False (and nothing more runs) when no video is ready: the notice has been shown.
    static bool Watch(std::string placement, std::string notReadyNotice, std::function<void(bool earned)> onDone);

    /// Shows the text for a while.
    void ShowNotice(const std::string& text);
    bool IsLoading() const;

    // Scene configuration
    engine::Handle<engine::Text> notice;
    engine::Handle<engine::Node> loading;  // covers the screen while a video is asked for

private:
    engine::Routine HideNoticeLater(int shownAt);
    engine::Routine ShowVideo(std::string placement, std::function<void(bool)> onDone);
    void SetLoading(bool shown);

    int noticesShown = 0;
};

}  // namespace game
