// The sound switches of the settings panel heard through the mixer the sound device pulls from:
// switched off by the player's taps, they silence the mix, and a new launch on the same data
// folder starts silent.

#include "app/audio/MixingBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/ui/BackgroundPlay.h"
#include "game/ui/MusicLibrary.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UiKeys.h"
#include "tests/game/building/TrayLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using testing_support::TrayLevel;

constexpr int Rate = 48000;

/// Loudest sample of the next tenth of a second of the mix.
float NextPeak(app::MixingBackend& mix) {
    std::vector<float> buffer(Rate / 10 * 2);
    mix.Render(buffer.data(), Rate / 10, 2);
    float peak = 0;
    for (float v : buffer) peak = std::max(peak, std::abs(v));
    return peak;
}

/// Opens the level with the mixer as the sound device, and the menu's music playing at full volume.
app::MixingBackend& OpenWithMusic(TrayLevel& world) {
    auto backend = std::make_unique<app::MixingBackend>(Rate);
    app::MixingBackend& mix = *backend;
    world.engine().SetAudioBackend(std::move(backend));
    world.Open({{{{.id = 1}}}});
    engine::Node& music = engine::SceneManager::GetActiveScene().CreateNode("Music");
    music.AddComponent<game::BackgroundPlay>().music = std::string(game::MusicLibrary::MenuKey);
    world.StepUntil([] {
        const game::SoundManager* sound = game::SoundManager::Instance();
        return sound != nullptr && sound->IsPlayingBackground();
    });
    world.StepSeconds(game::SoundManager::MusicFadeInSeconds + 0.1);
    return mix;
}

TEST(SettingsSoundTest, SwitchedOffMusicAndEffectsAreSilentInTheMixAndStaySoAfterARestart) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::shared_ptr<const engine::AudioClip> chime = engine::SoundBank::CoinChime();
    {
        TrayLevel world({.dataDir = folder});
        app::MixingBackend& mix = OpenWithMusic(world);
        game::SoundManager& sound = *game::SoundManager::Instance();
        ASSERT_TRUE(sound.IsPlayingBackground());
        EXPECT_GT(NextPeak(mix), 0.05f) << "a fresh install plays music";

        world.Play("tap Settings\ntap MusicToggle\n");
        NextPeak(mix);  // the mute glides in
        EXPECT_LT(NextPeak(mix), 1e-6f) << "music off is silence";
        EXPECT_TRUE(sound.IsPlayingBackground()) << "the muted track goes on playing";
        sound.PlayOnShot(chime);
        EXPECT_GT(NextPeak(mix), 0.05f) << "effects still sound";

        world.Play("tap EffectsToggle\n");
        NextPeak(mix);
        sound.PlayOnShot(chime);
        EXPECT_LT(NextPeak(mix), 1e-6f) << "effects off too";
    }
    {
        TrayLevel world({.dataDir = folder});
        app::MixingBackend& mix = OpenWithMusic(world);
        game::SoundManager& sound = *game::SoundManager::Instance();
        ASSERT_TRUE(sound.IsPlayingBackground());
        sound.PlayOnShot(chime);
        EXPECT_LT(NextPeak(mix), 1e-6f) << "the relaunch starts silent";

        world.Play("tap Settings\ntap MusicToggle\n");
        NextPeak(mix);
        EXPECT_GT(NextPeak(mix), 0.05f) << "music back, where the track has got to";
        EXPECT_EQ(engine::Prefs::GetInt(game::SoundPrefKey::Music, 0), 1);
        EXPECT_EQ(engine::Prefs::GetInt(game::SoundPrefKey::Vfx, 1), 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
