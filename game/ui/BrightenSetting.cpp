/*
 * Applies the stored background style and brightness at the start, then follows the switches and
 * the slider. Init sets a style and Apply a brightness, and each stores what it was given.
 * isHideBackground is shared by the slider and the backdrop fades: while it is set, slider moves
 * start no new fade.
 */
#include "game/ui/BrightenSetting.h"

#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UiKeys.h"

#include <algorithm>

namespace game {

void BrightenSetting::OnStart() {
    // The opacities are recorded before any fade. A missing image still gets an entry, so that the
    // indexes match backGround.
    alpha.clear();
    for (const engine::Handle<engine::Image>& image : backGround)
        alpha.push_back(image.Get() ? image.Get()->color.a : 1.0f);
    isHideBackground = true;  // setting the stored values up must not fade the backdrop
    for (std::size_t i = 0; i < setting.size(); ++i) {
        engine::Toggle* toggle = setting[i].toggle.Get();
        if (toggle == nullptr) continue;
        if (auto* image = toggle->node().GetComponent<engine::Image>()) image->sprite = setting[i].iconSprite;
        toggle->onValueChanged.AddListener([self = engine::Handle<BrightenSetting>(this), i](bool on) {
            if (BrightenSetting* brighten = self.Get()) brighten->Init(static_cast<int>(i), on);
        });
    }
    engine::Slider* control = slider.Get();
    // The slider gets its stored value before Init runs, because Init ends by reading the slider
    // and storing what it finds; the other way round the saved brightness would be lost.
    if (control != nullptr)
        control->SetValueWithoutNotify(
            engine::Prefs::GetFloat(BrightenSettingPrefKey::BrightenSlider, BrightenSettingPrefKey::SliderWhenAbsent));
    const int index = GetIndex();
    // A stored index past the last style changes no sky or tray sprite; only the brightness is
    // applied.
    if (index < static_cast<int>(setting.size())) {
        // Set silently because Init is called directly below; a notification would run it twice.
        if (engine::Toggle* toggle = setting[static_cast<std::size_t>(index)].toggle.Get())
            toggle->SetIsOnWithoutNotify(true);
        Init(index, true);
    } else {
        OnchangeValue();
    }
    if (control != nullptr) control->onValueChanged.AddListener(this, &BrightenSetting::OnChangeValue);
    isHideBackground = false;
}

void BrightenSetting::Init(int i, bool isOn) {
    if (!isOn || i < 0 || i >= static_cast<int>(setting.size())) return;
    const Style& style = setting[static_cast<std::size_t>(i)];
    if (engine::Camera* sky = Background()) sky->sky = style.backgroundSprite;
    if (engine::Image* tray = inventoryImage.Get()) tray->sprite = style.inventorySprite;
    engine::Prefs::SetInt(BrightenSettingPrefKey::BrightenSetting, i);
    OnchangeValue();
}

void BrightenSetting::OnChangeValue(float value) {
    Apply(value);
    // The first move of the slider starts the fade and sets the flag, so further moves do not
    // restart it until ShowBackground clears it.
    if (!isHideBackground) HideBackground();
}

void BrightenSetting::OnchangeValue() {
    const engine::Slider* control = slider.Get();
    Apply(control ? control->value()
                  : engine::Prefs::GetFloat(BrightenSettingPrefKey::BrightenSlider,
                                            BrightenSettingPrefKey::SliderWhenAbsent));
}

void BrightenSetting::HideBackground() {
    isHideBackground = true;
    FadeBackdrop(false);
}

void BrightenSetting::ShowBackground() {
    FadeBackdrop(true);
    isHideBackground = false;
}

int BrightenSetting::GetIndex() {
    // A stored index from elsewhere that is negative counts as the first style.
    return std::max(0, engine::Prefs::GetInt(BrightenSettingPrefKey::BrightenSetting, 0));
}

float BrightenSetting::Brightness(float value) {
    const float v = value >= 0 ? std::min(value, 1.0f) : 0.0f;  // NaN reads as the darkest
    // Maps 0..1 onto 0.76..1: a slider at 0.5 gives 0.76 + 0.24 * 0.5 = 0.88.
    return DarkestBrightness + (1 - DarkestBrightness) * v;
}

void BrightenSetting::Apply(float value) {
    const float b = Brightness(value);
    const engine::Color colour{b, b, b, 1};
    if (engine::Camera* sky = Background()) sky->backgroundTint = colour;
    if (engine::Image* tray = inventoryImage.Get()) tray->color = colour;
    // Stores the slider's value, not the brightness, so that OnStart can put it straight back into
    // the slider.
    engine::Prefs::SetFloat(BrightenSettingPrefKey::BrightenSlider, value);
}

engine::Camera* BrightenSetting::Background() const {
    if (engine::Camera* camera = imageBackground.Get()) return camera;
    return engine::Camera::main();
}

void BrightenSetting::FadeBackdrop(bool shown) {
    for (std::size_t i = 0; i < backGround.size(); ++i) {
        engine::Image* image = backGround[i].Get();
        if (image == nullptr) continue;
        // Hiding goes to 0, showing to the opacity recorded in OnStart; an image without a record
        // goes to 0 as well.
        const float target = shown && i < alpha.size() ? alpha[i] : 0.0f;
        engine::Tweens::Float(
            [image] { return image->color.a; }, [image](float a) { image->SetAlpha(a); }, target,
            {.duration = FadeSeconds, .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(image))});
    }
}

}  // namespace game
