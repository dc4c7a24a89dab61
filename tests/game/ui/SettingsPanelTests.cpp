// The settings panel of the level screen played through the scripted touch: the sound switches and
// the brightness slider, what they store and what a later launch does with it.

#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/BrightenSetting.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UiKeys.h"
#include "tests/game/building/TrayLevel.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TrayLevel;

// The smallest level that will do, since these tests only touch the settings.
std::vector<testing_support::TraySection> OnePart() { return {{{{.id = 1}}}}; }

// Looks a node up through its active components, so a node that is hidden or has no component is
// not found. The null check keeps the first match.
engine::Node& Named(std::string_view name) {
    engine::Node* node = nullptr;
    engine::SceneManager::system().VisitActiveComponents([&](engine::Component& c) {
        if (node == nullptr && c.node().name == name) node = &c.node();
        return node != nullptr;
    });
    EXPECT_NE(node, nullptr) << name;
    return *node;
}

/// Drags the brightness slider's handle to a fraction of its track, as a finger would.
void Slide(TrayLevel& world, float fraction) {
    engine::RectTransform& rect = engine::RectTransform::Of(Named(game::SettingsPanel::SliderName));
    const engine::Vec2 low = rect.LocalToScreen(rect.rect().min);
    const engine::Vec2 high = rect.LocalToScreen(rect.rect().max);
    const float y = (low.y + high.y) / 2;
    const float x = low.x + (high.x - low.x) * fraction;  // past the track's ends the value holds at its limit
    // The finger goes down in the middle of the track and is left down, so a test can look at the
    // panel while the slider is held. The caller has to release finger 0 afterwards.
    world.Touch().Press(0, {(low.x + high.x) / 2, y}).MoveTo(0, {x, y}, 6);
    world.Step(8);
}

// Reads the colour from the image the brightness setting tints, so it shows what was applied and
// not what was stored.
engine::Color TrayColour() { return engine::SceneManager::FindAny<game::BrightenSetting>()->inventoryImage->color; }

TEST(SettingsPanelTest, AFreshInstallPlaysSoundAndTheSwitchesStoreTheirKeysAtOnce) {
    // Both launches share this folder. Each world lives in its own block, so the first is gone
    // before the second starts, and the preferences on disk are the link between them.
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    {
        TrayLevel world({.dataDir = folder});
        world.Open(OnePart());
        game::SoundManager& sound = *game::SoundManager::Instance();
        EXPECT_FALSE(sound.MuteMusic());
        EXPECT_FALSE(sound.MuteSfx());
        world.Play("tap Settings\ntap MusicToggle\n");
        EXPECT_TRUE(sound.MuteMusic()) << "muted at once";
        EXPECT_FALSE(sound.MuteSfx());
        // The stored number is the reverse of the mute flag: 1 for on, 0 for muted. Each read
        // passes the opposite of the expected value as its default, so a key that was not written
        // fails the check.
        EXPECT_EQ(engine::Prefs::GetInt(game::SoundPrefKey::Music, 1), 0);
        EXPECT_EQ(engine::Prefs::GetInt(game::SoundPrefKey::Vfx, 0), 1) << "the other switch stays on";
        // An odd number of taps, on to off to on to off, so the switch ends off after having
        // worked in both directions.
        world.Play("tap EffectsToggle\ntap EffectsToggle\ntap EffectsToggle\ntap CloseSettings\n");
        EXPECT_TRUE(sound.MuteSfx());
        EXPECT_EQ(engine::Prefs::GetInt(game::SoundPrefKey::Vfx, 1), 0);
        EXPECT_FALSE(engine::SceneManager::FindAny<game::SettingsPanel>()->IsOpen());
    }
    {
        TrayLevel world({.dataDir = folder});
        world.Open(OnePart());
        game::SoundManager& sound = *game::SoundManager::Instance();
        EXPECT_TRUE(sound.MuteMusic()) << "the next launch starts muted";
        EXPECT_TRUE(sound.MuteSfx());
        world.Play("tap Settings\n");
        // Takes the first toggle found under the card, so this check relies on the music switch
        // coming before the effects switch.
        EXPECT_FALSE(engine::SceneManager::FindAny<game::SettingsPanel>()
                         ->card->GetComponentInChildren<engine::Toggle>(false)
                         ->isOn())
            << "the music switch shows off";
        world.Play("tap MusicToggle\n");
        EXPECT_FALSE(sound.MuteMusic());
        EXPECT_EQ(engine::Prefs::GetInt(game::SoundPrefKey::Music, 0), 1);
    }
    // Comes after both blocks, when no world uses the folder any more.
    std::filesystem::remove_all(folder);
}

TEST(SettingsPanelTest, TheSliderDimsSkyAndTrayDownToThreeQuartersAndTheNextLaunchKeepsItAndTheStyle) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    {
        TrayLevel world({.dataDir = folder});
        world.Open(OnePart());
        const engine::Camera& camera = *engine::Camera::main();
        EXPECT_EQ(camera.backgroundTint.r, 1.0f) << "full brightness when nothing is stored";
        EXPECT_EQ(TrayColour().r, 1.0f);
        world.Play("tap Settings\ntap Style2\n");
        ASSERT_TRUE(camera.sky.has_value());
        // A copy, so the later comparison would notice if dimming changed the sky's own colour.
        const engine::Color dusk = camera.sky->top;
        // Styles are stored counting from 0, so Style2 is stored as 1.
        EXPECT_EQ(engine::Prefs::GetInt(game::BrightenSettingPrefKey::BrightenSetting, -1), 1);

        Slide(world, 0.0f);
        // The slider's low end leaves 0.76 of the brightness, the same for the sky tint and the
        // tray, while the tray's alpha stays 1.
        EXPECT_FLOAT_EQ(camera.backgroundTint.r, 0.76f);
        EXPECT_FLOAT_EQ(camera.backgroundTint.b, 0.76f);
        EXPECT_EQ(TrayColour(), (engine::Color{0.76f, 0.76f, 0.76f, 1}));
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(game::BrightenSettingPrefKey::BrightenSlider, -1), 0.0f);
        // The finger from Slide is still down here, which is what keeps the backdrop faded.
        world.StepSeconds(0.6);
        const engine::Image& veil = *Named("SettingsBackdrop").GetComponent<engine::Image>();
        EXPECT_LT(veil.color.a, 0.01f) << "the backdrop fades while the slider is held";
        world.Touch().Release(0);
        world.StepSeconds(0.6);
        EXPECT_NEAR(veil.color.a, 0.45f, 1e-3) << "and comes back when it is let go";
        EXPECT_EQ(camera.sky->top, dusk);

        Slide(world, 0.5f);
        world.Touch().Release(0);
        world.Step(2);
        // Uses the value the slider really reached, as the drag need not land on exactly 0.5; at
        // 0.5 the result would be 0.76 + 0.12 = 0.88.
        EXPECT_NEAR(camera.backgroundTint.g, 0.76f + 0.24f * engine::SceneManager::FindAny<engine::Slider>()->value(),
                    1e-5);
        // Leaves the lowest value behind, which the next launch can tell from the full brightness
        // of a fresh install.
        Slide(world, 0.0f);
        world.Touch().Release(0);
        world.Step(2);
    }
    {
        TrayLevel world({.dataDir = folder});
        world.Open(OnePart());
        const engine::Camera& camera = *engine::Camera::main();
        // Checked before the panel is opened, so the stored value must have been applied without
        // it.
        EXPECT_FLOAT_EQ(camera.backgroundTint.r, 0.76f) << "applied as the level opens, panel closed";
        ASSERT_TRUE(camera.sky.has_value());
        EXPECT_FALSE(engine::SceneManager::FindAny<game::SettingsPanel>()->IsOpen());
        EXPECT_EQ(TrayColour().g, 0.76f);
        world.Play("tap Settings\n");
        EXPECT_FLOAT_EQ(engine::SceneManager::FindAny<engine::Slider>()->value(), 0.0f);
    }
    std::filesystem::remove_all(folder);
}

TEST(SettingsPanelTest, BrightnessFollowsTheSliderClampedToItsRange) {
    struct Row {
        float value, brightness;
    };
    // The two ends, the middle at 0.76 + 0.24 * 0.5 = 0.88, and one value beyond each end: -3
    // counts as 0 and 7 as 1.
    for (const Row& r : {Row{0, 0.76f}, Row{1, 1}, Row{0.5f, 0.88f}, Row{-3, 0.76f}, Row{7, 1}}) {
        SCOPED_TRACE(r.value);
        EXPECT_FLOAT_EQ(game::BrightenSetting::Brightness(r.value), r.brightness);
    }
}

}  // namespace
