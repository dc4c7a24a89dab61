#pragma once
// Tip: the hint button of the level. Each press spends one of the saved tips (3 at first) on a
// hint from the tray; with none left it asks for a rewarded video instead. Its badge shows the
// tips left, or "ad" when the next hint takes a video.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

class Tip : public engine::Component {
public:
    static constexpr std::string_view Placement = "hint";
    static constexpr std::string_view EventName = "hint";
    static constexpr std::string_view VideoParam = "isVideo";
    static constexpr std::string_view PaidLine = "hint false";
    static constexpr std::string_view WatchedLine = "hint true";
    static constexpr std::string_view VideoBadge = "ad";

    void OnStart() override;

    /// The badge shows "ad" with no tips left, otherwise the count.
    void Check();
    /// The button's action.
    void ShowTip();

    // Scene configuration
    engine::Handle<engine::Text> noti;  // the badge
    std::string path{"Tip"};            // the saved name of the tips count

    int32_t amount = 0;

private:
    void ShowVideo();
};

}  // namespace game
