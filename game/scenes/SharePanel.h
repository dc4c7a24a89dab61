#pragma once
// The share screen of "Main Scene", offered by the reward panel after a finished building: the
// building's pictures before and after, a button that photographs the finished building and one
// that closes the screen; after a photograph, the picture with its share, back and close buttons.

#include <string_view>

namespace engine {
class Node;
}

namespace game {

class TakeScreenShot;

struct SharePanel {
    static constexpr std::string_view Name = "CapturePanel";
    static constexpr std::string_view CaptureButton = "Capture";
    static constexpr std::string_view CloseButton = "Close";
    static constexpr std::string_view EffectName = "ShareEffect";
    static constexpr std::string_view ShareButton = "Share";
    static constexpr std::string_view BackButton = "Back";
    static constexpr std::string_view DoneButton = "Done";

    /// The share screen, hidden, under the canvas; its node is the reward panel's capture panel.
    static TakeScreenShot& Build(engine::Node& canvasNode);
};

}  // namespace game
