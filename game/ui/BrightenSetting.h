#pragma once
// BrightenSetting: the level screen's background style and brightness. Each style has its switch
// in the settings panel, a sky for the level camera and a sheet for the parts tray; the slider
// dims both the sky and the tray down to 76% or brings them up to full brightness. Both choices
// are stored. While the slider moves, the panel's backdrop fades away so the player sees the
// level behind it.

#include "engine/core/Handle.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class Image;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class BrightenSetting : public engine::Component {
public:
    struct Style {
        engine::Handle<engine::Toggle> toggle;
        engine::SkyGradient backgroundSprite;  // the sky the level camera paints
        std::string inventorySprite;           // sprite of the tray's sheet
        std::string iconSprite;                // sprite the style's switch shows
    };

    /// The darkest setting keeps this share of the brightness.
    static constexpr float DarkestBrightness = 0.76f;
    static constexpr float FadeSeconds = 0.5f;

    void OnStart() override;

    /// A style's switch changed; only switching on applies and stores it.
    void Init(int i, bool isOn);
    /// The slider moved: stores and applies the value, and fades the backdrop out.
    void OnChangeValue(float value);
    /// Applies and stores the slider's current value.
    void OnchangeValue();
    void HideBackground();
    /// Fades the backdrop back to how it was and lets the next slider move hide it again.
    void ShowBackground();
    /// The stored style, 0 when none is.
    static int GetIndex();
    /// b of the colour (b, b, b, 1) for a slider value; the value is clamped to 0..1.
    static float Brightness(float value);

    // Scene configuration
    std::vector<Style> setting;
    engine::Handle<engine::Slider> slider;         // 0..1
    engine::Handle<engine::Image> inventoryImage;  // the parts tray's background
    engine::Handle<engine::Camera>
        imageBackground;  // whose sky is the level screen's background; empty: the main camera
    bool isHideBackground = false;
    std::vector<engine::Handle<engine::Image>> backGround;  // the settings panel's own backdrop
    std::vector<float> alpha;                               // their opacities as built

private:
    void Apply(float value);
    engine::Camera* Background() const;
    void FadeBackdrop(bool shown);
};

}  // namespace game
