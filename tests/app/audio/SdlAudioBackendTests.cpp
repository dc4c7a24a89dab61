/*
 * Exercises the opening of a sound device and playback through the engine, with SDL steered by
 * environment variables so that no real hardware is needed. The first test makes Open fail in two
 * ways and expects a null backend and one warning. The second opens SDL's dummy driver, hands the
 * backend to the engine and drives it through an AudioPlayer. ScopedEnv undoes each variable
 * change when its scope ends, so one case does not leak into the next.
 */
#include "app/audio/SdlAudioBackend.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SoundBank.h"
#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

/// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        // The value is copied into a string because the storage getenv points to may change once
        // setenv runs.
        if (const char* old = std::getenv(variable)) previous = old;
        // Tells a variable set to an empty string from one that was not set, since `previous` is
        // empty in both cases.
        hadValue = std::getenv(variable) != nullptr;
        ::setenv(variable, value, 1);
    }
    ~ScopedEnv() {
        if (hadValue) {
            ::setenv(name, previous.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the text must outlive this object; the tests pass string
    // literals.
    const char* name;
    std::string previous;
    bool hadValue = false;
};

TEST(SdlAudioBackendTest, WithoutADeviceTheGameSaysSoOnceAndStaysSilent) {
    struct Row {
        const char* what;
        const char* driver;
        const char* diskFile;
    };
    for (const Row& row : {Row{"unknown driver", "no-such-driver", ""},
                           Row{"device that fails to open", "disk", "/nonexistent-folder/velmora-audio.raw"}}) {
        SCOPED_TRACE(row.what);
        ScopedEnv driver("SDL_AUDIODRIVER", row.driver);
        ScopedEnv file("SDL_DISKAUDIOFILE", row.diskFile);
        // A fresh log for each row, so the count of one line below covers this Open alone.
        engine::CapturingLog log;
        EXPECT_EQ(app::SdlAudioBackend::Open(), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
        EXPECT_TRUE(log.Contains("Audio: no sound device (")) << log.lines()[0].text;
        EXPECT_TRUE(log.Contains("); the game runs without sound")) << log.lines()[0].text;
    }
}

TEST(SdlAudioBackendTest, DummyDevicePlaysThroughTheEngine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    testing_support::TestWorld world;
    std::unique_ptr<app::SdlAudioBackend> backend = app::SdlAudioBackend::Open();
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "Audio: dummy driver, "));
    EXPECT_GT(backend->outputRate(), 0);
    EXPECT_GT(backend->channels(), 0);
    // Ownership moves to the engine on the next line; this raw pointer still reaches the backend
    // for the direct Start call below.
    app::SdlAudioBackend* device = backend.get();
    world.engine().SetAudioBackend(std::move(backend));

    auto& player = engine::Node::Create("Sound").AddComponent<engine::AudioPlayer>();
    world.Step();
    player.SetClip(engine::SoundBank::CalmLoop());
    player.SetLoop(true);
    player.Play();
    player.PlayOneShot(engine::SoundBank::CoinChime());
    player.SetVolume(0.5f);
    player.SetMute(true);
    world.Step(3);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NE(device->Start(engine::SoundBank::ButtonTap(), {}), 0u);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace
