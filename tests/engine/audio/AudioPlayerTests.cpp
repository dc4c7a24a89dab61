/*
 * Drives an AudioPlayer inside a test world and checks the requests it sends to the audio
 * back-end. The fixture installs a back-end that makes no sound and writes each start, update and
 * stop as a line of text, while world.Step moves time on by 0.1 s a frame. The tests compare both
 * the player's own state and the exact order of those lines, in which voices are numbered from 1
 * as they start.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/scene/Node.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

/// Writes what the player asks of the sound back-end, one line a call.
class RecordingBackend final : public engine::AudioBackend {
public:
    // Keeps a pointer to the caller's list, so the list has to outlive the back-end.
    explicit RecordingBackend(std::vector<std::string>& out) : lines(&out) {}
    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& s) override {
        // The number is raised here, before it is returned, so the logged voice and the one the
        // player gets are the same. The first voice is 1.
        lines->push_back(fmt::format("start {} {} {}", ++last, clip->name, Describe(s)));
        return last;
    }
    void Update(engine::VoiceId voice, const engine::VoiceSettings& s) override {
        lines->push_back(fmt::format("update {} {}", voice, Describe(s)));
    }
    void Stop(engine::VoiceId voice) override { lines->push_back(fmt::format("stop {}", voice)); }

private:
    // Mute and volume are written separately, so "once muted 1" shows that muting left the volume
    // at 1.
    static std::string Describe(const engine::VoiceSettings& s) {
        return fmt::format("{}{} {}", s.loop ? "loop" : "once", s.muted ? " muted" : "", s.volume);
    }
    std::vector<std::string>* lines;
    engine::VoiceId last = 0;
};

std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    // At 1000 samples a second the sample count is the length in milliseconds: a 0.5 s clip has
    // 500 samples.
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.25f);
    return clip;
}

class AudioPlayerTest : public testing::Test {
protected:
    AudioPlayerTest() {
        world.engine().SetAudioBackend(std::make_unique<RecordingBackend>(calls));
        player = &engine::Node::Create("Music").AddComponent<engine::AudioPlayer>();
        // Runs one frame with the new component in place and then drops what was logged, so each
        // test's list starts with its own first request.
        world.Step();
        calls.clear();
    }
    std::vector<std::string> calls;  // outlives the world, whose players still stop their voices
    testing_support::TestWorld world{{.frameSeconds = 0.1}};
    engine::AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, ClipPlaysForItsLengthOrLoopsAndPlayRestarts) {
    player->SetClip(Clip("theme", 0.5));
    player->Play();
    world.Step(4);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.4, 1e-6);
    // The fifth frame brings the time to 0.5 s, the full length of the clip.
    world.Step();
    EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop ends with its last sample";
    EXPECT_EQ(player->time(), 0);

    player->SetLoop(true);
    EXPECT_FALSE(player->isPlaying()) << "looping does not bring back a clip that ran out";
    player->Play();
    world.Step(12);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.2, 1e-6) << "1.2 s into a 0.5 s loop";
    // Play on a sounding clip gives up voice 2 and starts voice 3, rather than moving voice 2
    // back.
    player->Play();
    EXPECT_EQ(player->time(), 0) << "Play starts again from the beginning";
    // Voice 3 is changed in place by an update. It then needs five frames to reach 0.5 s, so it
    // still plays after four.
    player->SetLoop(false);
    world.Step(4);
    EXPECT_TRUE(player->isPlaying());
    world.Step();
    EXPECT_FALSE(player->isPlaying()) << "leaving the loop lets the current pass finish";

    // Frames without a change add no line, and neither does a clip that runs out: voice 3 ends and
    // its update remains the last entry. SetLoop(true) on the finished clip sends nothing either,
    // so "stop 1" is directly followed by "start 2".
    EXPECT_THAT(calls, ElementsAre("start 1 theme once 1", "stop 1", "start 2 theme loop 1", "stop 2",
                                   "start 3 theme loop 1", "update 3 once 1"));
}

TEST_F(AudioPlayerTest, MutedPlayerKeepsItsPlaceAndVolumeIsClamped) {
    player->SetClip(Clip("theme", 2.0));
    player->Play();
    world.Step(3);
    player->SetMute(true);
    // Muted frames count as well: 3 + 5 frames give 0.8 s.
    world.Step(5);
    EXPECT_TRUE(player->isPlaying()) << "muted is still playing";
    EXPECT_NEAR(player->time(), 0.8, 1e-6);
    player->SetMute(false);
    EXPECT_NEAR(player->time(), 0.8, 1e-6) << "unmuting resumes where the sound has got to";

    struct Row {
        float asked;
        float kept;
    };
    // The kept volume lies between 0 and 1. NaN needs its own row because it compares false with
    // both limits and could slip through a plain clamp; here it must give 0.
    for (const Row& row : {Row{0.5f, 0.5f}, Row{2.0f, 1.0f}, Row{-1.0f, 0.0f}, Row{std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(row.asked);
        // Going back to 0.25 first makes each row a real change. Without it, the NaN row would
        // find the 0 left by the -1 row and prove nothing.
        player->SetVolume(0.25f);
        player->SetVolume(row.asked);
        EXPECT_EQ(player->volume(), row.kept);
    }
    EXPECT_THAT(calls, ElementsAre("start 1 theme once 1", "update 1 once muted 1", "update 1 once 1",
                                   "update 1 once 0.25", "update 1 once 0.5", "update 1 once 0.25", "update 1 once 1",
                                   "update 1 once 0.25", "update 1 once 0", "update 1 once 0.25", "update 1 once 0"));
}

TEST_F(AudioPlayerTest, OneShotsOverlayAndFollowVolumeUntilTheyEnd) {
    player->SetClip(Clip("theme", 1.0));
    player->SetLoop(true);
    player->Play();
    // Each one-shot gets a voice of its own (2 and 3) and leaves the looping clip on voice 1
    // alone.
    player->PlayOneShot(Clip("click", 0.15));
    player->PlayOneShot(Clip("coin", 0.35));
    EXPECT_TRUE(player->isPlaying());
    world.Step(2);
    player->SetMute(true);  // the click is over, the coin still sounds
    // Ends voice 1 and leaves the coin running, which is why the list has no "stop 3".
    player->Stop();
    EXPECT_FALSE(player->isPlaying()) << "one-shots do not count as the clip playing";
    // Four frames make 0.4 s, past the coin's 0.35 s, so the volume change that follows has no
    // voice to update.
    world.Step(2);
    player->SetVolume(0.5f);  // nothing sounds any more

    EXPECT_THAT(calls, ElementsAre("start 1 theme loop 1", "start 2 click once 1", "start 3 coin once 1",
                                   "update 1 loop muted 1", "update 3 once muted 1", "stop 1"));
}

TEST_F(AudioPlayerTest, DisablingStopsEverythingAndADisabledPlayerStaysSilent) {
    player->SetClip(Clip("theme", 1.0));
    player->Play();
    player->PlayOneShot(Clip("coin", 0.5));
    // Both the clip and the one-shot are stopped, in the order they were started.
    player->SetEnabled(false);
    EXPECT_FALSE(player->isPlaying());
    // Play and PlayOneShot are each refused with a warning, which accounts for the count of 2, and
    // neither reaches the back-end.
    player->Play();
    player->PlayOneShot(Clip("coin", 0.5));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "AudioPlayer on 'Music': cannot play while disabled"));

    // Enabling does not bring the old sound back: voice 3 starts with the Play that follows.
    player->SetEnabled(true);
    player->Play();
    player->SetClip(Clip("other", 1.0));
    EXPECT_FALSE(player->isPlaying()) << "a new clip stops the old one";
    EXPECT_THAT(calls, ElementsAre("start 1 theme once 1", "start 2 coin once 1", "stop 1", "stop 2",
                                   "start 3 theme once 1", "stop 3"));
}

}  // namespace
