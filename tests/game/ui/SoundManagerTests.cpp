#include "game/ui/SoundManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/storage/Prefs.h"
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
        if (!clip) return 0;
        heard->push_back({clip->name, settings});
        return heard->size();
    }
    void Update(engine::VoiceId, const engine::VoiceSettings&) override {}
    void Stop(engine::VoiceId) override {}
    std::shared_ptr<std::vector<Heard>> heard = std::make_shared<std::vector<Heard>>();
};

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
        const auto heard = device->heard;
        world.engine().SetAudioBackend(std::move(device));
        if (!effectsOn) engine::Prefs::SetInt("VFX", 0);
        engine::SceneManager::Register("Level", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Level");
        world.Step();
        game::SoundManager& sound = *game::SoundManager::Instance();
        EXPECT_EQ(sound.MuteSfx(), !effectsOn);
        EXPECT_FALSE(sound.MuteMusic()) << "music is on when nothing is stored";
        sound.PlayOnShot(Clip("put"));
        sound.PlayOnShot(nullptr);
        ASSERT_EQ(heard->size(), 1u);
        EXPECT_EQ((*heard)[0].clip, "put");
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
    sound.bgSource->SetLoop(true);
    sound.bgSource->Play();
    EXPECT_TRUE(sound.IsPlayingBackground());
    engine::SceneManager::LoadScene("Level");
    world.Step();
    ASSERT_EQ(game::SoundManager::Instance(), &sound) << "the manager lives for the whole run";
    EXPECT_FALSE(sound.IsPlayingBackground());
}

}  // namespace
