/*
 * Builds the settings button and card in code, then opens and closes them. Build creates the
 * nodes, gives SettingSound its toggles and BrightenSetting its swatches, slider and images, and
 * wires the clicks through handles, so a click does nothing once its target is gone. SwitchLook
 * and SwatchLook read their toggles every frame and adjust the picture, whoever made the change.
 * Open shows the backdrop and card and keeps the list of covered cameras that Close hands back.
 * The card's active flag is the only record of whether the panel is open.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/audio/SoundBank.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/localization/FontDetect.h"
#include "game/localization/Translation.h"
#include "game/services/PanelKit.h"
#include "game/ui/BrightenSetting.h"
#include "game/ui/SettingSound.h"
#include "game/ui/SoundPlay.h"

#include <optional>
#include <string>

namespace game {

namespace {

using engine::Vec2;

const engine::Color Sheet{1.0f, 1.0f, 1.0f, 0.92f};
const engine::Color Backdrop{0.145f, 0.196f, 0.290f, 0.45f};  // navy veil
const engine::Color Off{0.655f, 0.690f, 0.745f, 1.0f};        // #A7B0BE
const engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};

constexpr float ButtonSize = 124.0f;
constexpr float CardWidth = 880.0f;
// Rows are placed by hand from the card's top, so a change here must keep them apart: the slider
// strip, centred at 830 and 90 high, ends at 875, and the close button starts at 1120 - 50 - 120 =
// 950.
constexpr float CardHeight = 1120.0f;
constexpr float SwitchWidth = 170.0f;
constexpr float SwitchHeight = 90.0f;
constexpr float KnobSize = 74.0f;
constexpr float SwatchSize = 130.0f;
constexpr float SwitchSeconds = 0.2f;

struct StyleLook {
    engine::SkyGradient sky;
};

// The level screen's skies: the bright afternoon, a lavender dusk and a green meadow morning.
const StyleLook Styles[] = {
    {{{0.749f, 0.890f, 0.961f, 1}, {1.000f, 0.957f, 0.878f, 1}}},  // #BFE3F5 over #FFF4E0
    {{{0.780f, 0.757f, 0.933f, 1}, {1.000f, 0.878f, 0.800f, 1}}},  // #C7C1EE over #FFE0CC
    {{{0.812f, 0.922f, 0.851f, 1}, {1.000f, 0.969f, 0.863f, 1}}},  // #CFEBD9 over #FFF7DC
};

/// Shows a switch's state: the knob slides to its side and the track turns teal or grey, over a
/// short glide when the player flips it, at once the first time.
class SwitchLook : public engine::Component {
public:
    // Polls the toggle instead of listening to it, so a state set with SetIsOnWithoutNotify, as
    // SettingSound does when it starts, is picked up too.
    void OnLateUpdate() override {
        const engine::Toggle* control = toggle.Get();
        engine::Image* face = track.Get();
        engine::Node* handle = knob.Get();
        if (control == nullptr || face == nullptr || handle == nullptr) return;
        if (shown && *shown == control->isOn()) return;
        const bool animate = shown.has_value();
        // Recorded before the glide starts; otherwise the next frame would still see a difference
        // and start the tweens again.
        shown = control->isOn();
        const engine::Color colour = *shown ? panels::Teal : Off;
        // The knob's centre sits (170 - 90) / 2 = 40 to either side of the middle. With a 74 wide
        // knob its edge reaches 40 + 37 = 77 of the track's 85, a gap of 8, the same as above and
        // below it: (90 - 74) / 2.
        const Vec2 place{*shown ? (SwitchWidth - SwitchHeight) / 2 : -(SwitchWidth - SwitchHeight) / 2, 0};
        engine::RectTransform& rect = engine::RectTransform::Of(*handle);
        if (!animate) {
            face->color = colour;
            rect.SetAnchoredPosition(place);
            return;
        }
        // The tween's lambdas hold a bare pointer to the image, so the tween also gets this handle
        // as its target to follow the image's lifetime. The knob's tween below does the same with
        // its rect.
        const engine::Handle<engine::Object> faceLife(static_cast<engine::Object*>(face));
        engine::Tweens::To<engine::Color>([face] { return face->color; },
                                          [face](const engine::Color& c) { face->color = c; }, colour,
                                          {.duration = SwitchSeconds, .target = faceLife});
        engine::RectTransform* moved = &rect;
        engine::Tweens::To<Vec2>(
            [moved] { return moved->anchoredPosition(); }, [moved](const Vec2& p) { moved->SetAnchoredPosition(p); },
            place,
            {.duration = SwitchSeconds, .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(moved))});
    }

    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Image> track;
    engine::Handle<engine::Node> knob;

private:
    // Empty until the first pass that finds all three handles set; that pass places the knob
    // without a glide.
    std::optional<bool> shown;
};

/// A style's swatch shows a ring while it is the chosen one.
class SwatchLook : public engine::Component {
public:
    void OnLateUpdate() override {
        const engine::Toggle* control = toggle.Get();
        engine::Node* mark = ring.Get();
        // The ring is switched only when it disagrees with the toggle, so an unchanged swatch
        // costs one comparison a frame.
        if (control != nullptr && mark != nullptr && mark->activeSelf() != control->isOn())
            mark->SetActive(control->isOn());
    }
    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Node> ring;
};

/// Lets the backdrop come back once the player lets go of the brightness slider.
class SliderRelease : public engine::Component, public engine::IPointerUpHandler {
public:
    void OnPointerUp(const engine::PointerEvent&) override {
        if (BrightenSetting* setting = brighten.Get()) setting->ShowBackground();
    }
    engine::Handle<BrightenSetting> brighten;
};

// The position is that of the text box's centre, measured from the middle of the parent's top
// edge, so a row further down has a more negative y. FontDetect is given the label it works on
// here.
engine::Text& Caption(engine::Node& parent, const std::string& name, const std::string& text, float fontSize, Vec2 at,
                      Vec2 size, engine::TextAlignment alignment) {
    engine::Node& node = parent.CreateChild(name);
    panels::Place(node, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, at, size);
    engine::Text& label = panels::Label(node, text, fontSize, alignment, panels::Ink);
    node.AddComponent<FontDetect>().text = &label;
    return label;
}

void Tapping(engine::Node& node, const std::shared_ptr<const engine::AudioClip>& tap) {
    node.AddComponent<SoundPlay>().audioClip = tap;
}

// Builds a switch without deciding what it controls; the caller attaches a SettingSound to the
// returned toggle's node. The centre lies at x = 440 - 80 - 85 = 275, which puts the right edge at
// 360, 80 short of the card's edge.
engine::Toggle& Switch(engine::Node& card, std::string_view name, float y,
                       const std::shared_ptr<const engine::AudioClip>& tap) {
    engine::Node& node = card.CreateChild(std::string(name));
    panels::Place(node, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {CardWidth / 2 - 80 - SwitchWidth / 2, y},
                  {SwitchWidth, SwitchHeight});
    engine::Image& track = panels::Panel(node, Off, true, "round");
    engine::Node& knob = node.CreateChild("Knob");
    panels::Place(knob, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {KnobSize, KnobSize});
    panels::Panel(knob, White, false, "round");
    auto& toggle = node.AddComponent<engine::Toggle>();
    auto& look = node.AddComponent<SwitchLook>();
    look.toggle = &toggle;
    look.track = &track;
    look.knob = &knob;
    Tapping(node, tap);
    // The handle is looked up while the listener is being made, so Tapping has to add the
    // SoundPlay component before this line.
    toggle.onValueChanged.AddBoundListener([sound = engine::Handle<SoundPlay>(node.GetComponent<SoundPlay>())](bool) {
        if (SoundPlay* play = sound.Get()) play->Play();
    });
    return toggle;
}

// The track is one knob narrower than the strip: 720 - 74 = 646. With the handle's centre at
// either end of the track, its outer half of 37 still fits inside the strip that takes the
// presses.
engine::Slider& BrightnessSlider(engine::Node& card, float y) {
    engine::Node& node = card.CreateChild(std::string(SettingsPanel::SliderName));
    panels::Place(node, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {CardWidth - 160, 90});
    panels::Panel(node, engine::Color{1, 1, 1, 0.01f}, true);  // the whole strip takes presses
    engine::Node& trackNode = node.CreateChild("Track");
    panels::Place(trackNode, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-KnobSize, 22});
    panels::Panel(trackNode, panels::Mist, false, "round");
    engine::Node& fill = trackNode.CreateChild("Fill");
    panels::Place(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panels::Panel(fill, panels::Coral, false, "round");
    engine::Node& handle = trackNode.CreateChild("Handle");
    panels::Place(handle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {KnobSize, KnobSize});
    panels::Panel(handle, White, false, "round");
    engine::Node& ring = handle.CreateChild("Ring");
    panels::Fill(ring);
    panels::Panel(ring, panels::Coral, false, "ring");
    auto& slider = node.AddComponent<engine::Slider>();
    slider.fillRect = &engine::RectTransform::Of(fill);
    slider.handleRect = &engine::RectTransform::Of(handle);
    return slider;
}

/// The little picture on the settings button: three sliders.
void SlidersIcon(engine::Node& button) {
    for (int row = 0; row < 3; ++row) {
        // The rows lie at y = 24, 0 and -24; the middle dot sits to the right and the other two to
        // the left, like sliders at different settings.
        const float y = 24.0f - 24.0f * static_cast<float>(row);
        engine::Node& bar = button.CreateChild("Bar" + std::to_string(row + 1));
        panels::Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {68, 10});
        panels::Panel(bar, panels::Ink, false, "round");
        engine::Node& dot = button.CreateChild("Dot" + std::to_string(row + 1));
        const float x = row == 1 ? 14.0f : -14.0f;
        panels::Place(dot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {22, 22});
        panels::Panel(dot, panels::Ink, false, "round");
    }
}

}  // namespace

SettingsPanel& SettingsPanel::Build(engine::Node& content, engine::Node& topBar, engine::Image& trayImage) {
    const std::shared_ptr<const engine::AudioClip> tap = engine::SoundBank::ButtonTap();
    // The button hangs by its top edge from the bar's lower right corner. Its y of 124 - 160 = -36
    // leaves a gap of 36, and the button's own 124 brings its lower edge to 160 below the bar,
    // which is ButtonDrop. Being a child of the bar, it slides with it.
    engine::Node& buttonNode = topBar.CreateChild(std::string(ButtonName));
    engine::Node& root = content.CreateChild("SettingsPanel");
    panels::Fill(root);
    auto& panel = root.AddComponent<SettingsPanel>();

    // --- The button, under the top bar on the right ---
    panels::Place(buttonNode, {1, 0}, {1, 0}, {0.5f, 1}, {-100, ButtonSize - ButtonDrop}, {ButtonSize, ButtonSize});
    panels::Panel(buttonNode, Sheet, true, "button");
    SlidersIcon(buttonNode);
    Tapping(buttonNode, tap);
    // The handles keep this listener valid if the panel or the sound component goes first, since
    // the button belongs to the top bar and not to the panel's root.
    buttonNode.AddComponent<engine::Button>().onClick.AddBoundListener(
        [self = engine::Handle<SettingsPanel>(&panel),
         sound = engine::Handle<SoundPlay>(buttonNode.GetComponent<SoundPlay>())] {
            if (SoundPlay* play = sound.Get()) play->Play();
            if (SettingsPanel* settings = self.Get()) settings->Open();
        });

    // --- The backdrop and the card ---
    engine::Node& backdropNode = root.CreateChild("SettingsBackdrop");
    panels::Fill(backdropNode);
    // The veil takes presses, so taps beside the card land on it; no click listener is attached,
    // so they do not close the panel.
    engine::Image& veil = panels::Panel(backdropNode, Backdrop, true);
    engine::Node& cardNode = root.CreateChild("SettingsCard");
    panels::Place(cardNode, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {CardWidth, CardHeight});
    engine::Image& face = panels::Panel(cardNode, White, true, "card");
    panel.backdrop = &backdropNode;
    panel.card = &cardNode;

    const auto left = engine::TextAlignment::MiddleLeft;
    Caption(cardNode, "Title", "Settings", 64, {0, -90}, {CardWidth - 120, 100}, engine::TextAlignment::MiddleCenter);
    Caption(cardNode, "MusicLabel", "Music", 48, {-60, -220}, {CardWidth - 240, 90}, left);
    Caption(cardNode, "EffectsLabel", "Sound effects", 48, {-60, -340}, {CardWidth - 240, 90}, left);
    // The y values repeat those of the two labels above, which keeps each switch level with its
    // caption; move them together.
    engine::Toggle& music = Switch(cardNode, MusicToggleName, -220, tap);
    engine::Toggle& effects = Switch(cardNode, EffectsToggleName, -340, tap);
    auto& musicSetting = music.node().AddComponent<SettingSound>();
    // SettingSound derives its preference key from the type in OnStart, so type and toggle must be
    // set before it starts. Its default type is Vfx, and without this line the music switch would
    // control the effects.
    musicSetting.type = SettingSound::Type::Music;
    musicSetting.toggle = &music;
    auto& effectsSetting = effects.node().AddComponent<SettingSound>();
    effectsSetting.type = SettingSound::Type::Vfx;
    effectsSetting.toggle = &effects;

    // --- Background styles and brightness ---
    Caption(cardNode, "BackgroundLabel", "Background", 48, {-20, -470}, {CardWidth - 160, 80}, left);
    engine::Node& styles = cardNode.CreateChild("Styles");
    panels::Place(styles, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -590}, {CardWidth - 160, SwatchSize});
    auto& group = styles.AddComponent<engine::ToggleGroup>();
    // Keeps one style chosen: pressing the chosen swatch again must not leave the group with none.
    group.allowSwitchOff = false;
    // Placed on the root and not on the card, because the card is switched off at the end of Build
    // while the root stays active.
    auto& brighten = root.AddComponent<BrightenSetting>();
    const int styleCount = static_cast<int>(std::size(Styles));
    for (int i = 0; i < styleCount; ++i) {
        const StyleLook& look = Styles[i];
        engine::Node& swatch = styles.CreateChild(std::string(StyleNamePrefix) + std::to_string(i + 1));
        // Centres the row whatever the number of styles. With three, the offsets are -1, 0 and 1
        // times 130 + 60, so x is -190, 0 and 190.
        const float x = (static_cast<float>(i) - static_cast<float>(styleCount - 1) / 2) * (SwatchSize + 60);
        panels::Place(swatch, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {SwatchSize, SwatchSize});
        panels::Panel(swatch, look.sky.top, true, "round");
        engine::Node& lower = swatch.CreateChild("Horizon");
        panels::Place(lower, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 14}, {SwatchSize * 0.62f, SwatchSize * 0.36f});
        panels::Panel(lower, look.sky.horizon, false, "round");
        engine::Node& ring = swatch.CreateChild("Chosen");
        panels::Fill(ring);
        panels::Panel(ring, panels::Coral, false, "ring");
        // Hidden until SwatchLook finds the toggle on, so no swatch looks chosen before a style
        // is.
        ring.SetActive(false);
        auto& toggle = swatch.AddComponent<engine::Toggle>();
        toggle.SetGroup(&group);
        auto& chosen = swatch.AddComponent<SwatchLook>();
        chosen.toggle = &toggle;
        chosen.ring = &ring;
        // Entries follow the order of Styles, so entry 0 belongs to the node Style1. Reordering
        // the table changes which sky each numbered node stands for.
        brighten.setting.push_back(
            {.toggle = &toggle, .backgroundSprite = look.sky, .inventorySprite = "sheet", .iconSprite = "round"});
    }
    Caption(cardNode, "BrightnessLabel", "Brightness", 48, {-20, -730}, {CardWidth - 160, 80}, left);
    engine::Slider& slider = BrightnessSlider(cardNode, -830);
    brighten.slider = &slider;
    brighten.inventoryImage = &trayImage;
    // Both the veil and the card's face are handed over, as these are the surfaces that
    // ShowBackground brings back after the slider is released.
    brighten.backGround = {&veil, &face};
    slider.node().AddComponent<SliderRelease>().brighten = &brighten;
    panel.brighten = &brighten;

    engine::Button& close =
        panels::LabelButton(cardNode, std::string(CloseName), Translation::Get("close", "Close"), panels::Coral, White);
    panels::Place(close.node(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {360, 120});
    Tapping(close.node(), tap);
    close.onClick.AddBoundListener([self = engine::Handle<SettingsPanel>(&panel),
                                    sound = engine::Handle<SoundPlay>(close.node().GetComponent<SoundPlay>())] {
        if (SoundPlay* play = sound.Get()) play->Play();
        if (SettingsPanel* settings = self.Get()) settings->Close();
    });

    // Hidden only after everything is built and wired. IsOpen reads the card's flag, so this also
    // makes the panel start out closed.
    backdropNode.SetActive(false);
    cardNode.SetActive(false);
    return panel;
}

void SettingsPanel::Open() {
    // A second Open would overwrite the covered list, and Close could then no longer turn the
    // first set of cameras back on.
    if (IsOpen()) return;
    if (engine::Node* veil = backdrop.Get()) veil->SetActive(true);
    if (engine::Node* shown = card.Get()) shown->SetActive(true);
    covered = panels::CoverCameras(/*keepMain*/ true);  // the tray's copies would stand over the card
}

void SettingsPanel::Close() {
    if (!IsOpen()) return;
    // SliderRelease does this when the pointer goes up; repeating it here covers a panel closed
    // before that, which would otherwise reopen with its backdrop still away.
    if (BrightenSetting* setting = brighten.Get()) setting->ShowBackground();
    if (engine::Node* veil = backdrop.Get()) veil->SetActive(false);
    if (engine::Node* shown = card.Get()) shown->SetActive(false);
    panels::UncoverCameras(covered);
}

// A card that no longer exists counts as closed, which makes Close return without touching the
// cameras.
bool SettingsPanel::IsOpen() const {
    const engine::Node* shown = card.Get();
    return shown != nullptr && shown->activeSelf();
}

}  // namespace game
