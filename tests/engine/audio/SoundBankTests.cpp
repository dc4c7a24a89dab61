/*
 * Judges the sounds that SoundBank generates by measured properties instead of stored audio.
 * Measure boils a clip down to a few figures, and a table gives each sound its range of lengths,
 * its peak and whether it loops. Music is built from a Tune, and comparing whole sample arrays
 * shows that equal tunes give equal music and that the seed changes it.
 */
#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

struct Shape {
    float peak = 0;
    double rms = 0;
    double mean = 0;
    float largestStep = 0;  // between neighbouring samples
};

// Expects at least one sample, since an empty clip would make both divisions 0/0. For the samples
// {0.5, -0.5} it gives peak 0.5, rms 0.5, mean 0 and largestStep 1.
Shape Measure(const std::vector<float>& s) {
    Shape shape;
    double squares = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        shape.peak = std::max(shape.peak, std::abs(s[i]));
        // Squares and mean are summed in double, so that adding many small floats does not build
        // up rounding error.
        squares += double(s[i]) * s[i];
        shape.mean += s[i];
        if (i > 0) shape.largestStep = std::max(shape.largestStep, std::abs(s[i] - s[i - 1]));
    }
    shape.rms = std::sqrt(squares / double(s.size()));
    shape.mean /= double(s.size());
    return shape;
}

// 16 beats at 80 a minute last 16 * 60 / 80 = 12 s, the middle of the 10 to 14 s that the music
// rows allow.
engine::Tune PluckedTune() {
    engine::Tune tune;
    tune.name = "test tune";
    tune.beatsPerMinute = 80;
    tune.chords = {0, 5, 3, 4};  // four bars: 16 beats, 12 s
    tune.instrument = engine::Tune::Instrument::PluckedStrings;
    return tune;
}

TEST(SoundBankTest, SoundsHaveTheirLengthLevelAndEndSoftly) {
    struct Row {
        // A function rather than a clip, so each sound is made inside the loop. Music needs a
        // lambda to supply its tune.
        std::function<std::shared_ptr<const engine::AudioClip>()> make;
        double minSeconds, maxSeconds;
        float peak;
        bool loops;
    };
    const Row rows[] = {
        {engine::SoundBank::WoodClick, 0.05, 0.15, 0.7f, false},
        {engine::SoundBank::CoinChime, 0.5, 1.2, 0.6f, false},
        {engine::SoundBank::DiamondChime, 0.5, 1.2, 0.55f, false},
        {engine::SoundBank::ButtonTap, 0.03, 0.1, 0.5f, false},
        {engine::SoundBank::CalmLoop, 3.0, 8.0, 0.45f, true},
        {[] { return engine::SoundBank::Music(PluckedTune()); }, 10.0, 14.0, 0.45f, true},
        {[] {
             engine::Tune tune = PluckedTune();
             tune.instrument = engine::Tune::Instrument::Marimba;
             return engine::SoundBank::Music(tune);
         },
         10.0, 14.0, 0.45f, true},
    };
    for (const Row& row : rows) {
        const std::shared_ptr<const engine::AudioClip> clip = row.make();
        SCOPED_TRACE(clip->name);
        ASSERT_EQ(clip->sampleRate, engine::SoundBank::SampleRate);
        EXPECT_GE(clip->duration(), row.minSeconds);
        EXPECT_LE(clip->duration(), row.maxSeconds);
        // Checked sample by sample because the peak would hide a NaN: std::max keeps its first
        // argument when the second is NaN.
        EXPECT_TRUE(std::all_of(clip->samples.begin(), clip->samples.end(), [](float v) { return std::isfinite(v); }));
        const Shape shape = Measure(clip->samples);
        EXPECT_NEAR(shape.peak, row.peak, 1e-4) << "music stays under the effects";
        EXPECT_GT(shape.rms, 0.02) << "audible, not a lone spike";
        EXPECT_LT(std::abs(shape.mean), 0.01) << "no offset that would thump";
        EXPECT_LT(std::abs(clip->samples.front()), 0.05f) << "starts without a click";
        if (row.loops) {
            // On repeat the first sample follows the last, so this jump is the one heard at the
            // seam. The limit comes from the clip's own steps and thus fits both smooth and sharp
            // sounds.
            EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 2 * shape.largestStep)
                << "the loop's seam is no larger than any step inside it";
        } else {
            EXPECT_LT(std::abs(clip->samples.back()), 1e-3f) << "ends on silence";
        }
    }
    EXPECT_EQ(engine::SoundBank::CalmLoop()->samples, engine::SoundBank::CalmLoop()->samples) << "built identically";
    // Compares the shared pointers, so the two calls must return the very same object. The line
    // above compares contents.
    EXPECT_EQ(engine::SoundBank::CoinChime(), engine::SoundBank::CoinChime())
        << "an effect is made once and shared: every scene that plays it asks for it";
}

TEST(SoundBankTest, MusicIsTheSameForTheSameTuneAndChangesWithItsSeed) {
    const engine::Tune tune = PluckedTune();
    EXPECT_EQ(engine::SoundBank::Music(tune)->samples, engine::SoundBank::Music(tune)->samples);
    engine::Tune other = tune;
    // The seed is the one field that differs from tune, so the change in samples must come from
    // it.
    other.seed = 2;
    EXPECT_NE(engine::SoundBank::Music(other)->samples, engine::SoundBank::Music(tune)->samples);
    other.chords.clear();
    EXPECT_EQ(engine::SoundBank::Music(other), nullptr) << "no chords, no tune";
}

}  // namespace
