#pragma once
// AutoFill: the button shown with a hint that, after a rewarded video, places the hinted part by
// itself. Hidden whenever no hint is shown.

#include "engine/scene/Component.h"

#include <functional>
#include <string_view>

namespace game {

class AutoFill : public engine::Component {
public:
    static constexpr std::string_view Placement = "auto_find";
    static constexpr std::string_view EventName = "auto_fill";
    static constexpr std::string_view FilledLine = "auto_fill";
    static constexpr std::string_view NotReadyPhrase = "ad_not_ready_yet";

    /// Shows the button with the placement it runs.
    void Init(std::function<void()> callback);
    /// The button's action: the placement runs once the video has earned it.
    void WatchVideo();

    std::function<void()> action;
};

}  // namespace game
