#pragma once
// SoundBank: the game's own sounds, synthesised in code: a soft wooden click for a part landing on
// its spot, a light chime for coins, a brighter glassy one for diamonds, a muted tap for buttons,
// and music: loops of marimba or plucked strings composed from a tune's chords and seed, whose
// last sample runs on into their first. The effects are made once and shared by every caller;
// each Music call composes its loop anew (some milliseconds): keep the result.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a music loop is made of. The melody is composed from the seed: chord tones on the strong
/// beats, steps of the key's pentatonic scale between them, coming home to the tonic at the end.
struct Tune {
    enum class Instrument : int { Marimba = 0, PluckedStrings = 1 };

    std::string name;
    double beatsPerMinute = 84;
    int tonic = 65;           // MIDI note of the melody's home (65 is F4); the bass plays two octaves down
    std::vector<int> chords;  // one a bar: degree of the major scale the chord stands on, 0..6 (0 = I, 5 = vi)
    Instrument instrument = Instrument::Marimba;
    uint32_t seed = 1;
    double peak = 0.45;  // loudest sample: music stays under the effects
};

class SoundBank {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int BeatsPerBar = 4;

    /// About 0.09 s: two damped wooden modes and a breath of noise.
    static std::shared_ptr<const AudioClip> WoodClick();
    /// About 0.9 s: two glassy strikes a fifth apart.
    static std::shared_ptr<const AudioClip> CoinChime();
    /// About 0.9 s: three quick glassy strikes, higher than the coin's.
    static std::shared_ptr<const AudioClip> DiamondChime();
    /// About 0.06 s: a low, soft knock.
    static std::shared_ptr<const AudioClip> ButtonTap();
    /// One pass of the tune, BeatsPerBar beats a chord, looping without a seam; the same tune
    /// always gives the same samples. Nothing for a tune without chords.
    static std::shared_ptr<const AudioClip> Music(const Tune& tune);
    /// About 5.7 s of marimba (melody over a slow bass) whose last sample runs on into its first.
    static std::shared_ptr<const AudioClip> CalmLoop();
};

}  // namespace engine
