/*
 * Plays music and effects through the sound manager and checks what the player would hear. A test
 * builds a GameWorld, registers and loads scenes, steps frames until the manager's instance is in
 * place, then reads its bgSource for clip, loop flag and volume. The effects test puts a recording
 * backend under the engine, while the music tests look at the source itself. Music is started
 * directly on bgSource or by a BackgroundPlay node in a loaded scene. Volume checks depend on the
 * number of frames stepped, so the steps in a test build on one another and can't be reordered.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelManager.h"
#include "game/ui/BackgroundPlay.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

/// Remembers what was started, as a sound device would hear it.
class HeardSounds final : public engine::AudioBackend {
public:
    struct Heard {
        std::string clip;
        engine::VoiceSettings settings;
    };
    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip,
                          const engine::VoiceSettings& settings) override {
        // A null clip returns 0 and leaves no record. A real clip returns the list's new length,
        // so the first id is 1 and 0 can't be mistaken for a started voice.
        if (!clip) return 0;
        heard->push_back({clip->name, settings});
        return heard->size();
    }
    void Update(engine::VoiceId, const engine::VoiceSettings&) override {}
    void Stop(engine::VoiceId) override {}
    // Shared because the engine takes over the backend: the test copies this pointer before the
    // move and can read the records for as long as it holds the copy.
    std::shared_ptr<std::vector<Heard>> heard = std::make_shared<std::vector<Heard>>();
};

// Makes a silent clip that still has samples, 4800 zeros; the tests tell clips apart by name.
std::shared_ptr<const engine::AudioClip> Clip(std::string name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(4800, 0.0f);
    return clip;
}

TEST(SoundManagerTest, EffectsPlayOnceFollowingTheStoredSwitch) {
    for (const bool effectsOn : {true, false}) {
        SCOPED_TRACE(testing::Message() << "effects on " << effectsOn);
        testing_support::GameWorld world;
        auto device = std::make_unique<HeardSounds>();
        // Must come before the move below, which leaves `device` empty.
        const auto heard = device->heard;
        world.engine().SetAudioBackend(std::move(device));
        // Written before the scene loads, so the manager finds it when it reads its settings. The
        // first pass stores nothing, so it also checks that effects default to on.
        if (!effectsOn) engine::Prefs::SetInt("VFX", 0);
        engine::SceneManager::Register("Level", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
        world.Step();
        game::SoundManager& sound = *game::SoundManager::Instance();
        EXPECT_EQ(sound.MuteSfx(), !effectsOn);
        EXPECT_FALSE(sound.MuteMusic()) << "music is on when nothing is stored";
        sound.PlayOnShot(Clip("put"));
        sound.PlayOnShot(nullptr);
        // The null call must add nothing. The backend drops null clips as well, so the count stays
        // 1 whether the manager or the backend ignored it.
        ASSERT_EQ(heard->size(), 1u);
        EXPECT_EQ((*heard)[0].clip, "put");
        // With effects off the clip still reaches the backend, started as muted rather than
        // skipped, which is why the count above is 1 in both passes.
        EXPECT_EQ((*heard)[0].settings.muted, !effectsOn);
    }
}

TEST(SoundManagerTest, MusicStopsWhenAnotherSceneBecomesActive) {
    testing_support::GameWorld world;
    engine::SceneManager::Register("Menu", [](engine::Scene&) {});
    engine::SceneManager::Register("Level", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Menu");
    world.Step();
    game::SoundManager& sound = *game::SoundManager::Instance();
    sound.bgSource->SetClip(Clip("theme"));
    // Looping keeps the short clip from running out by itself, so a later stop must come from the
    // scene change. Both scenes are empty, so no BackgroundPlay is involved either.
    sound.bgSource->SetLoop(true);
    sound.bgSource->Play();
    EXPECT_TRUE(sound.IsPlayingBackground());
    engine::SceneManager::LoadScene("Level");
    world.Step();
    // Comes before the next use of `sound`, since the reference would dangle if the scene change
    // had replaced the manager.
    ASSERT_EQ(game::SoundManager::Instance(), &sound) << "the manager lives for the whole run";
    EXPECT_FALSE(sound.IsPlayingBackground());
}

TEST(SoundManagerTest, AScenesMusicWaitsForASmoothFrameRateThenLoopsAndFadesInAndOut) {
    testing_support::GameWorld world;
    engine::SceneManager::Register("Menu", [](engine::Scene& scene) {
        scene.CreateNode("Music").AddComponent<game::BackgroundPlay>().clip = Clip("theme");
    });
    engine::SceneManager::LoadScene("Menu");
    // Ten frames of 0.05 s make half a second, so it is the frame rate and not a lack of time that
    // holds the music back.
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 20);  // a slow start: 20 frames a second
    game::SoundManager& sound = *game::SoundManager::Instance();
    EXPECT_FALSE(sound.IsPlayingBackground()) << "no music while the game stutters";
    world.Frame(1.0 / 60);
    world.Step();
    ASSERT_TRUE(sound.IsPlayingBackground());
    EXPECT_TRUE(sound.bgSource->loop());
    EXPECT_EQ(sound.bgSource->clip()->name, "theme");
    EXPECT_LT(sound.bgSource->volume(), 0.1f) << "it comes up from silence";
    // Half the fade should give half the volume; the tolerance covers the frames already run since
    // the music started.
    world.StepSeconds(game::SoundManager::MusicFadeInSeconds / 2);
    EXPECT_NEAR(sound.bgSource->volume(), 0.5f, 0.05f) << "in a straight line over five seconds";
    // The extra 0.1 s runs past the end of the fade, where the volume must rest at exactly 1 and
    // not overshoot.
    world.StepSeconds(game::SoundManager::MusicFadeInSeconds / 2 + 0.1);
    EXPECT_FLOAT_EQ(sound.bgSource->volume(), 1.0f);

    sound.FadeOut(1);
    world.StepSeconds(0.5);
    EXPECT_NEAR(sound.bgSource->volume(), 0.5f, 0.05f);
    // The two steps make 1.1 s of a one-second fade, so the volume has reached zero.
    world.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(sound.bgSource->volume(), 0.0f);
    EXPECT_TRUE(sound.IsPlayingBackground()) << "faded out, not stopped";
}

TEST(SoundManagerTest, ALevelPlaysItsBuildingsMusicAndAProviderWithoutAClipStopsIt) {
    testing_support::GameWorld world;
    engine::SceneManager::Register("Level", [](engine::Scene& scene) {
        scene.CreateNode("Music").AddComponent<game::BackgroundPlay>().autoClip = true;
    });
    engine::SceneManager::Register("Quiet", [](engine::Scene& scene) {
        scene.CreateNode("Music").AddComponent<game::BackgroundPlay>().autoClip = true;
    });
    engine::SceneManager::LoadScene("Level");
    world.Step();
    game::LevelManager::Instance()->world.iD = "cottage";
    game::LevelManager::Instance()->world.bg = "Music/cottage";
    // Loaded a second time so that a new BackgroundPlay starts with the building filled in; the
    // first load ran before it was set.
    engine::SceneManager::LoadScene("Level");
    game::SoundManager& sound = *game::SoundManager::Instance();
    ASSERT_TRUE(world.StepUntil([&] { return sound.IsPlayingBackground(); }))
        << "the track is composed beside the frames";
    EXPECT_EQ(sound.bgSource->clip()->name, "Music/cottage");

    game::LevelManager::Instance()->world = {};  // no building current: the provider has no clip
    engine::SceneManager::LoadScene("Quiet");
    world.Step(2);
    EXPECT_FALSE(sound.IsPlayingBackground());
}

TEST(SoundManagerTest, OpeningAWorldFadesTheMusicWithTheScreenAndAWorldThatFailsBringsItBack) {
    testing_support::GameWorld world;
    engine::SceneManager::Register("Menu", [](engine::Scene& scene) {
        scene.CreateNode("Music").AddComponent<game::BackgroundPlay>().clip = Clip("menu");
        engine::Node& fade = scene.CreateNode("Fade");
        auto& image = fade.AddComponent<engine::Image>();
        image.color = {0, 0, 0, 0};
        game::LevelManager::Instance()->fadeImage = &image;
    });
    engine::SceneManager::LoadScene("Menu");
    // The fade-in has to be finished here, or the half-way check below would start from a lower
    // volume than 1.
    world.StepSeconds(game::SoundManager::MusicFadeInSeconds + 0.2);
    game::SoundManager& sound = *game::SoundManager::Instance();
    ASSERT_FLOAT_EQ(sound.bgSource->volume(), 1.0f);

    game::World missing;
    missing.iD = "nowhere";
    // No scene of this name is registered, so the opening fails after the screen has gone dark and
    // the fade has to be undone.
    missing.scene = "No Such Scene";
    missing.isLocal = true;
    game::LevelManager::Instance()->OpenScene(missing, true);
    world.StepSeconds(game::LevelManager::FadeSeconds / 2);
    EXPECT_NEAR(sound.bgSource->volume(), 0.5f, 0.06f) << "down with the picture";
    // Finishes the fade down; the next line gives the fade back up its full length. Both carry
    // 0.05 s to spare.
    world.StepSeconds(game::LevelManager::FadeSeconds / 2 + 0.05);
    world.StepSeconds(game::LevelManager::FadeSeconds + 0.05);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Menu");
    EXPECT_FLOAT_EQ(sound.bgSource->volume(), 1.0f) << "the world did not open: the menu's music is back";
}

}  // namespace
