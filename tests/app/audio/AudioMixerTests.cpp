/*
 * Exercises the mixer by pulling frames from it and comparing the samples, with no audio device
 * involved. Voices are started, changed and stopped between calls to Mix, and time moves on only
 * by the frames mixed. At the test rate a 0.004 s fade spans four frames, so expected values can
 * be worked out by hand. The Clip, Constant and Mix helpers build the input and collect
 * one-channel output.
 */
#include "app/audio/AudioMixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatEq;

namespace {

constexpr int Rate = 1000;  // one output frame a millisecond keeps the arithmetic readable

std::shared_ptr<const engine::AudioClip> Clip(std::vector<float> samples, int rate = Rate) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "test";
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

// A level signal makes any change in the output the work of volume, fade or limiting.
std::shared_ptr<const engine::AudioClip> Constant(float value, int count) {
    return Clip(std::vector<float>(static_cast<std::size_t>(count), value));
}

std::vector<float> Mix(app::AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);  // Mix must overwrite every frame
    mixer.Mix(out.data(), frames, 1);
    return out;
}

// Six frames are asked of a four-sample clip, so the last two must be silence.
TEST(AudioMixerTest, OneShotsAreScaledByVolumeAndSummedOverTheMusic) {
    app::AudioMixer mixer(Rate);
    const engine::VoiceId shot = mixer.Start(Clip({0.1f, 0.2f, -0.3f, 0.4f}), {.loop = false, .volume = 0.5f});
    EXPECT_THAT(Mix(mixer, 6), ElementsAre(FloatEq(0.05f), FloatEq(0.1f), FloatEq(-0.15f), FloatEq(0.2f), 0, 0));
    EXPECT_FALSE(mixer.IsPlaying(shot)) << "a one-shot ends with its clip";

    const engine::VoiceId music = mixer.Start(Constant(0.25f, 100), {.loop = true, .volume = 1});
    mixer.Start(Clip({0.5f, -0.5f}), {.volume = 0.5f});
    // The first frame sums 0.25 + 0.25 + 0.9 = 1.4 and is held at 1. In the second, 0.25 - 0.25
    // gives 0, and from the third the music is alone.
    mixer.Start(Constant(0.9f, 1), {});  // with the music it goes past full scale and is limited
    std::vector<float> stereo(8, 99.0f);
    // Four frames in two channels fill eight values, each frame's sample written to both.
    mixer.Mix(stereo.data(), 4, 2);
    EXPECT_THAT(stereo, ElementsAre(1, 1, FloatEq(0.0f), FloatEq(0.0f), FloatEq(0.25f), FloatEq(0.25f), FloatEq(0.25f),
                                    FloatEq(0.25f)));
    EXPECT_TRUE(mixer.IsPlaying(music));
}

TEST(AudioMixerTest, MuteSilencesWhileThePlaceMovesOn) {
    std::vector<float> ramp(1000);
    // Each sample's value equals its time in seconds, so the output shows directly where in the
    // clip the voice is.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    app::AudioMixer mixer(Rate);
    const engine::VoiceId voice = mixer.Start(Clip(ramp), {.volume = 1});
    Mix(mixer, 100);
    mixer.SetMuted(voice, true, 0);
    EXPECT_THAT(Mix(mixer, 200), Each(0.0f));
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // 100 audible and 200 muted frames make 300, or 0.3 s: muting does not hold the clip back.
    EXPECT_DOUBLE_EQ(mixer.Position(voice), 0.3);
    mixer.SetMuted(voice, false, 0);
    EXPECT_THAT(Mix(mixer, 2), ElementsAre(FloatEq(0.3f), FloatEq(0.301f))) << "unmuted where the clip has got to";

    // The mute glides over four frames with gains 1, 0.75, 0.5, 0.25 and then 0, while the ramp
    // underneath keeps advancing from 0.302.
    mixer.SetMuted(voice, true, 0.004);
    const std::vector<float> gliding = Mix(mixer, 6);
    EXPECT_THAT(gliding, ElementsAre(FloatEq(0.302f), FloatEq(0.303f * 0.75f), FloatEq(0.304f * 0.5f),
                                     FloatEq(0.305f * 0.25f), 0, 0));
}

TEST(AudioMixerTest, LoopsWrapAndOtherClipsEnd) {
    struct Row {
        bool loop;
        std::vector<float> expected;
    };
    // Ten frames of a four-sample clip are two full passes and half of a third when looping, or
    // one pass and six silent frames when not.
    for (const Row& row : {Row{true, {0, 0.1f, 0.2f, 0.3f, 0, 0.1f, 0.2f, 0.3f, 0, 0.1f}},
                           Row{false, {0, 0.1f, 0.2f, 0.3f, 0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(row.loop ? "loop" : "once");
        app::AudioMixer mixer(Rate);
        const engine::VoiceId voice = mixer.Start(Clip({0, 0.1f, 0.2f, 0.3f}), {.loop = row.loop});
        EXPECT_THAT(Mix(mixer, 10), ElementsAreArray(row.expected));
        EXPECT_EQ(mixer.IsPlaying(voice), row.loop);
    }

    app::AudioMixer mixer(Rate);
    const engine::VoiceId looping = mixer.Start(Clip({0, 0.1f, 0.2f, 0.3f}), {.loop = true});
    // Six frames leave the voice at the third sample of its second pass, so two samples remain
    // once looping is switched off.
    Mix(mixer, 6);
    mixer.SetLoop(looping, false);
    EXPECT_THAT(Mix(mixer, 4), ElementsAre(FloatEq(0.2f), FloatEq(0.3f), 0, 0)) << "the last pass plays out";
    EXPECT_FALSE(mixer.IsPlaying(looping));
}

// The first frame still has the starting volume, and the target is reached on the frame after the
// last fade frame. Going from 1 to 0.2 over 100 frames, frame 50 is at volume 0.6 and gives 0.3. A
// fade of zero seconds has the target from its first frame.
TEST(AudioMixerTest, FadesMoveInAStraightLineAndEndOnTheTarget) {
    struct Row {
        float from, to;
        double seconds;
    };
    for (const Row& row : {Row{1.0f, 0.2f, 0.1}, Row{0.0f, 1.0f, 0.05}, Row{0.6f, 0.3f, 0.0}}) {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to << " over " << row.seconds);
        app::AudioMixer mixer(Rate);
        // The ten-sample clip loops throughout, so it does not run out during the longer fades.
        const engine::VoiceId voice = mixer.Start(Constant(0.5f, 10), {.loop = true, .volume = row.from});
        mixer.FadeVolume(voice, row.to, row.seconds);
        const int fadeFrames = static_cast<int>(row.seconds * Rate);
        const std::vector<float> out = Mix(mixer, fadeFrames + 20);
        EXPECT_FLOAT_EQ(out[0], 0.5f * (fadeFrames > 0 ? row.from : row.to));
        for (int f = 1; f < fadeFrames; ++f) {
            const float expected =
                0.5f * (row.from + (row.to - row.from) * static_cast<float>(f) / static_cast<float>(fadeFrames));
            ASSERT_NEAR(out[static_cast<std::size_t>(f)], expected, 1e-5) << "frame " << f;
        }
        // Compared exactly, so a fade has to end on the target itself and not on a rounded sum of
        // steps.
        for (int f = fadeFrames; f < fadeFrames + 20; ++f) EXPECT_EQ(out[static_cast<std::size_t>(f)], 0.5f * row.to);
        EXPECT_EQ(mixer.Volume(voice), row.to);
    }
}

TEST(AudioMixerTest, StopFadesOutThenLetsTheClipGo) {
    app::AudioMixer mixer(Rate);
    const std::shared_ptr<const engine::AudioClip> clip = Constant(0.4f, 100);
    const engine::VoiceId voice = mixer.Start(clip, {.loop = true});
    // Four frames of fading take 0.4 down by 0.1 a frame; the call to FadeVolume after it must not
    // lift the level again.
    mixer.Stop(voice, 0.004);
    mixer.FadeVolume(voice, 1, 0);  // a stopping voice does not come back
    EXPECT_THAT(Mix(mixer, 6), ElementsAre(FloatEq(0.4f), FloatEq(0.3f), FloatEq(0.2f), FloatEq(0.1f), 0, 0));
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // The two owners are this test and the ended voice; RemoveEnded drops the voice's share.
    EXPECT_EQ(clip.use_count(), 2) << "an ended voice keeps its clip until RemoveEnded";
    mixer.RemoveEnded();
    EXPECT_EQ(clip.use_count(), 1);

    const engine::VoiceId other = mixer.Start(clip, {});
    mixer.Stop(other, 0);
    EXPECT_THAT(Mix(mixer, 2), Each(0.0f)) << "stopping without a fade is at once";
    // A missing clip and one without samples both yield id 0 instead of a voice.
    EXPECT_EQ(mixer.Start(nullptr, {}), 0u);
    EXPECT_EQ(mixer.Start(Clip({}), {}), 0u);
}

TEST(AudioMixerTest, ClipsAtOtherRatesAreResampled) {
    app::AudioMixer mixer(Rate);
    const engine::VoiceId voice = mixer.Start(Clip({0, 1}, Rate / 2), {});
    EXPECT_THAT(Mix(mixer, 6), ElementsAre(0, FloatEq(0.5f), FloatEq(1), FloatEq(0.5f), 0, 0))
        << "a 4 ms clip lasts 4 ms whatever its rate";
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

}  // namespace
