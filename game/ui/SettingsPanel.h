#pragma once
// SettingsPanel: the level screen's settings: a button under the top bar and the card it opens,
// with switches for the music and the sound effects, the background styles and the brightness
// slider. The panel's root stays active so the stored style and brightness apply as soon as the
// level opens; only its backdrop and card show and hide.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Camera;
class Image;
class Node;
}  // namespace engine

namespace game {

class BrightenSetting;

class SettingsPanel : public engine::Component {
public:
    /// Node names the player (and a script's `tap`) finds the controls by.
    static constexpr std::string_view ButtonName = "Settings";
    static constexpr std::string_view MusicToggleName = "MusicToggle";
    static constexpr std::string_view EffectsToggleName = "EffectsToggle";
    static constexpr std::string_view SliderName = "BrightnessSlider";
    static constexpr std::string_view CloseName = "CloseSettings";
    static constexpr std::string_view StyleNamePrefix = "Style";  // Style1, Style2, ...

    /// How far below the top bar the settings button reaches; the bar slides at least this much
    /// further to take the button off the screen with it.
    static constexpr float ButtonDrop = 160.0f;

    /// Builds the button under the top bar (and sliding with it) and the hidden panel into the
    /// level interface's content; trayImage is the tray's sheet, which follows the style and the
    /// brightness.
    static SettingsPanel& Build(engine::Node& content, engine::Node& topBar, engine::Image& trayImage);

    void Open();
    void Close();
    bool IsOpen() const;

    engine::Handle<engine::Node> backdrop;
    engine::Handle<engine::Node> card;
    engine::Handle<BrightenSetting> brighten;

private:
    std::vector<engine::Handle<engine::Camera>> covered;  // turned off while the panel is open
};

}  // namespace game
