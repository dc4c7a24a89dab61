#pragma once
// Preference keys owned by the settings screens.

#include <string_view>

namespace game {

/// Sound toggles: 1 while music or sound effects are on (1 when absent). Each toggle names its key
/// in its configuration; these are the two the sound manager reads.
struct SoundPrefKey {
    static constexpr std::string_view Music = "Music";
    static constexpr std::string_view Vfx = "VFX";
    static constexpr int OnWhenAbsent = 1;
};

/// BrightenSetting: the chosen background style, and the brightness slider from 0 to 1 (1 when absent).
struct BrightenSettingPrefKey {
    static constexpr std::string_view BrightenSetting = "brighten_setting";
    static constexpr std::string_view BrightenSlider = "brighten_slider_key";
    static constexpr float SliderWhenAbsent = 1.0f;
};

}  // namespace game
