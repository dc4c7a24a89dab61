#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr double Rate = SoundBank::SampleRate;
constexpr double QuietEnough = 1e-3;  // a mode is dropped once it falls 60 dB

/// Samples of one clip being built. With wrap set, sound that runs past the end continues at the
/// start, so the clip loops without a seam.
struct SampleSheet {
    std::vector<float> samples;
    bool wrap = false;

    void Add(std::size_t index, double value) {
        if (wrap) {
            samples[index % samples.size()] += static_cast<float>(value);
        } else if (index < samples.size()) {
            samples[index] += static_cast<float>(value);
        }
    }
};

struct Mode {
    double frequency;  // Hz
    double amplitude;
    double decay;           // seconds for the level to fall to 1/e
    double attack = 0.002;  // seconds of a raised-cosine onset, so nothing starts with a click
};

/// Adds a damped sine starting at startSeconds.
void AddMode(SampleSheet& canvas, double startSeconds, const Mode& mode) {
    const double lengthSeconds = mode.decay * std::log(mode.amplitude / QuietEnough);
    if (lengthSeconds <= 0) return;
    const auto start = static_cast<std::size_t>(std::llround(startSeconds * Rate));
    const auto count = static_cast<std::size_t>(lengthSeconds * Rate);
    const auto attackCount = static_cast<std::size_t>(mode.attack * Rate);
    const double step = 2 * std::numbers::pi * mode.frequency / Rate;
    const double stepCos = std::cos(step);
    const double stepSin = std::sin(step);
    const double fall = std::exp(-1.0 / (mode.decay * Rate));
    double c = 1;  // cos and sin of the phase, turned one step a sample
    double s = 0;
    double level = mode.amplitude;
    for (std::size_t i = 0; i < count; ++i) {
        double onset = 1;
        if (i < attackCount) onset = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / attackCount);
        canvas.Add(start + i, level * onset * s);
        const double nextC = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = nextC;
        level *= fall;
    }
}

/// Adds a short burst of soft (low-passed) noise; the seed keeps every build identical.
void AddNoise(SampleSheet& canvas, double amplitude, double decay, double cutoffHz, uint32_t seed) {
    const auto count = static_cast<std::size_t>(decay * std::log(amplitude / QuietEnough) * Rate);
    const double smoothing = 1 - std::exp(-2 * std::numbers::pi * cutoffHz / Rate);
    const double fall = std::exp(-1.0 / (decay * Rate));
    double level = amplitude;
    double filtered = 0;
    uint32_t state = seed;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        filtered += smoothing * (white - filtered);
        canvas.Add(i, level * filtered);
        level *= fall;
    }
}

/// Scales the clip so its loudest sample is peak, and fades the last few milliseconds of a clip
/// that does not loop so it ends on silence.
void Finish(SampleSheet& canvas, double peak) {
    if (!canvas.wrap) {
        const std::size_t fade = std::min<std::size_t>(canvas.samples.size(), static_cast<std::size_t>(0.004 * Rate));
        for (std::size_t i = 0; i < fade; ++i) {
            canvas.samples[canvas.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    float loudest = 0;
    for (float v : canvas.samples) loudest = std::max(loudest, std::abs(v));
    if (loudest <= 0) return;
    const auto gain = static_cast<float>(peak / loudest);
    for (float& v : canvas.samples) v *= gain;
}

SampleSheet MakeCanvas(double seconds, bool wrap) {
    return {.samples = std::vector<float>(static_cast<std::size_t>(std::llround(seconds * Rate)), 0.0f), .wrap = wrap};
}

std::shared_ptr<const AudioClip> MakeClip(std::string name, SampleSheet canvas) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SoundBank::SampleRate;
    clip->samples = std::move(canvas.samples);
    return clip;
}

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// One marimba bar struck at startSeconds: the fundamental rings, the tuned overtones at four and
/// ten times die fast; low bars ring longer.
void AddMarimba(SampleSheet& canvas, double startSeconds, int note, double velocity) {
    const double f = MidiToHz(note);
    const double ring = 0.6 * std::sqrt(300.0 / f);
    AddMode(canvas, startSeconds, {.frequency = f, .amplitude = velocity, .decay = ring, .attack = 0.004});
    AddMode(canvas, startSeconds, {.frequency = 4 * f, .amplitude = 0.2 * velocity, .decay = 0.07, .attack = 0.003});
    AddMode(canvas, startSeconds, {.frequency = 10 * f, .amplitude = 0.04 * velocity, .decay = 0.02, .attack = 0.002});
}

/// One plucked string at startSeconds: harmonics that fall away faster the higher they are, a
/// touch of inharmonic brightness in the attack.
void AddPluck(SampleSheet& canvas, double startSeconds, int note, double velocity) {
    const double f = MidiToHz(note);
    const double ring = 0.9 * std::sqrt(220.0 / f);
    for (int n = 1; n <= 6; ++n) {
        const double harmonic = n * f * (1 + 0.0004 * n * n);
        if (harmonic > Rate / 2.5) break;
        AddMode(
            canvas, startSeconds,
            {.frequency = harmonic, .amplitude = velocity / (n * n * 0.6 + 0.4), .decay = ring / n, .attack = 0.003});
    }
}

struct Note {
    double beat;
    int midi;
    double velocity;
};

/// Semitones above the tonic of the major scale's degrees.
constexpr int MajorScale[] = {0, 2, 4, 5, 7, 9, 11};
/// The major pentatonic, which never clashes with the chords of its key.
constexpr int Pentatonic[] = {0, 2, 4, 7, 9};

/// A small deterministic random walk for the composer.
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    int Below(int count) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(count));
    }

private:
    uint32_t state;
};

/// Pitches of the pentatonic near the tonic, over two octaves.
std::vector<int> MelodyLadder(int tonic) {
    std::vector<int> ladder;
    for (int octave = -1; octave <= 1; ++octave)
        for (int step : Pentatonic) ladder.push_back(tonic + 12 * octave + step);
    return ladder;
}

/// The chord's three tones as semitones above the tonic.
std::vector<int> ChordTones(int degree) {
    std::vector<int> tones;
    for (int third = 0; third < 3; ++third) {
        const int index = degree + 2 * third;
        tones.push_back(MajorScale[index % 7] + 12 * (index / 7));
    }
    return tones;
}

/// The ladder rung nearest to `from` whose pitch class is one of the chord's.
std::size_t NearestChordTone(const std::vector<int>& ladder, std::size_t from, const std::vector<int>& tones) {
    std::size_t best = from;
    int bestDistance = 1000;
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        const int pitchClass = ((ladder[i] - ladder[5]) % 12 + 12) % 12;
        const bool inChord = std::any_of(tones.begin(), tones.end(), [&](int t) { return t % 12 == pitchClass; });
        const int distance = std::abs(static_cast<int>(i) - static_cast<int>(from));
        if (inChord && distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

/// The tune's notes: per bar the chord's root on the first beat and its fifth on the third in the
/// bass, and a melody of quarter and eighth notes over them.
std::vector<Note> Compose(const Tune& tune) {
    std::vector<Note> notes;
    Dice dice(tune.seed);
    const std::vector<int> ladder = MelodyLadder(tune.tonic);
    std::size_t rung = 5;  // the tonic, in the middle octave
    const int bass = tune.tonic - 24;
    const auto bars = static_cast<int>(tune.chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int> tones = ChordTones(((tune.chords[static_cast<std::size_t>(bar)] % 7) + 7) % 7);
        const double start = bar * SoundBank::BeatsPerBar;
        notes.push_back({start, bass + tones[0], 0.45});
        notes.push_back({start + 2, bass + tones[2] - (tones[2] >= 12 ? 12 : 0), 0.25});
        const bool last = bar == bars - 1;
        for (int beat = 0; beat < SoundBank::BeatsPerBar; ++beat) {
            if (last && beat == SoundBank::BeatsPerBar - 1) break;  // a breath before the loop comes round
            const bool strong = beat % 2 == 0;
            if (strong) {
                rung = NearestChordTone(ladder, rung, tones);
            } else {
                const int move = dice.Below(5) - 2;  // -2..2 rungs
                rung = static_cast<std::size_t>(
                    std::clamp(static_cast<int>(rung) + move, 2, static_cast<int>(ladder.size()) - 3));
            }
            if (last && beat == SoundBank::BeatsPerBar - 2) rung = 5;  // home
            const double velocity = strong ? 0.55 : 0.42;
            notes.push_back({start + beat, ladder[rung], velocity});
            if (!strong && dice.Below(3) == 0) {  // now and then an eighth note on the way
                // The walk keeps two rungs from either end, so a neighbour always exists.
                const std::size_t passing = dice.Below(2) == 0 ? rung + 1 : rung - 1;
                notes.push_back({start + beat + 0.5, ladder[passing], 0.32});
            }
        }
    }
    return notes;
}

// The effects, made once each (SoundBank shares them).

std::shared_ptr<const AudioClip> BuildWoodClick() {
    SampleSheet canvas = MakeCanvas(0.09, false);
    AddMode(canvas, 0, {.frequency = 1150, .amplitude = 0.5, .decay = 0.012, .attack = 0.0008});
    AddMode(canvas, 0, {.frequency = 2650, .amplitude = 0.2, .decay = 0.006, .attack = 0.0008});
    AddMode(canvas, 0, {.frequency = 520, .amplitude = 0.28, .decay = 0.02, .attack = 0.001});
    AddNoise(canvas, 0.25, 0.002, 3000, 17);
    Finish(canvas, 0.7);
    return MakeClip("WoodClick", std::move(canvas));
}

std::shared_ptr<const AudioClip> BuildCoinChime() {
    SampleSheet canvas = MakeCanvas(0.9, false);
    for (const auto& [start, note] : {std::pair{0.0, 88}, std::pair{0.075, 95}}) {  // E6, then B6
        const double f = MidiToHz(note);
        AddMode(canvas, start, {.frequency = f, .amplitude = 1.0, .decay = 0.3});
        AddMode(canvas, start, {.frequency = 2.76 * f, .amplitude = 0.25, .decay = 0.1});
        AddMode(canvas, start, {.frequency = 5.4 * f, .amplitude = 0.08, .decay = 0.04});
    }
    Finish(canvas, 0.6);
    return MakeClip("CoinChime", std::move(canvas));
}

std::shared_ptr<const AudioClip> BuildDiamondChime() {
    SampleSheet canvas = MakeCanvas(0.9, false);
    for (const auto& [start, note] : {std::pair{0.0, 93}, std::pair{0.06, 97}, std::pair{0.12, 100}}) {  // A6, C#7, E7
        const double f = MidiToHz(note);
        AddMode(canvas, start, {.frequency = f, .amplitude = 1.0, .decay = 0.22});
        AddMode(canvas, start, {.frequency = 2.76 * f, .amplitude = 0.18, .decay = 0.07});
    }
    Finish(canvas, 0.55);
    return MakeClip("DiamondChime", std::move(canvas));
}

std::shared_ptr<const AudioClip> BuildButtonTap() {
    SampleSheet canvas = MakeCanvas(0.06, false);
    AddMode(canvas, 0, {.frequency = 380, .amplitude = 0.6, .decay = 0.01, .attack = 0.001});
    AddMode(canvas, 0, {.frequency = 950, .amplitude = 0.2, .decay = 0.004, .attack = 0.001});
    AddNoise(canvas, 0.12, 0.0015, 1500, 29);
    Finish(canvas, 0.5);
    return MakeClip("ButtonTap", std::move(canvas));
}

/// The effect `Build` makes, made the first time it is asked for and shared from then on.
template <std::shared_ptr<const AudioClip> (*Build)()>
std::shared_ptr<const AudioClip> MadeOnce() {
    static const std::shared_ptr<const AudioClip> clip = Build();
    return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::WoodClick() { return MadeOnce<BuildWoodClick>(); }
std::shared_ptr<const AudioClip> SoundBank::CoinChime() { return MadeOnce<BuildCoinChime>(); }
std::shared_ptr<const AudioClip> SoundBank::DiamondChime() { return MadeOnce<BuildDiamondChime>(); }
std::shared_ptr<const AudioClip> SoundBank::ButtonTap() { return MadeOnce<BuildButtonTap>(); }

std::shared_ptr<const AudioClip> SoundBank::CalmLoop() {
    constexpr double BeatsPerMinute = 84;
    constexpr int Beats = 8;
    constexpr double Beat = 60.0 / BeatsPerMinute;
    // F major, two beats a chord: F, D minor, B flat, C. MIDI note numbers (69 is A4).
    static constexpr Note Melody[] = {{0, 69, 0.55},  {1, 72, 0.5},  {2, 74, 0.55}, {3, 69, 0.45},
                                      {3.5, 65, 0.4}, {4, 74, 0.55}, {5, 72, 0.5},  {5.5, 69, 0.4},
                                      {6, 67, 0.5},   {7, 64, 0.35}, {7.5, 67, 0.3}};
    static constexpr Note Bass[] = {{0, 53, 0.45}, {1, 60, 0.25}, {2, 50, 0.45}, {3, 57, 0.25},
                                    {4, 46, 0.45}, {5, 53, 0.25}, {6, 48, 0.45}, {7, 55, 0.25}};
    SampleSheet canvas = MakeCanvas(Beats * Beat, true);
    for (const Note& note : Melody) AddMarimba(canvas, note.beat * Beat, note.midi, note.velocity);
    for (const Note& note : Bass) AddMarimba(canvas, note.beat * Beat, note.midi, note.velocity);
    Finish(canvas, 0.45);
    return MakeClip("CalmLoop", std::move(canvas));
}

std::shared_ptr<const AudioClip> SoundBank::Music(const Tune& tune) {
    if (tune.chords.empty() || !(tune.beatsPerMinute > 0)) return nullptr;
    const double beat = 60.0 / tune.beatsPerMinute;
    SampleSheet canvas = MakeCanvas(static_cast<double>(tune.chords.size() * BeatsPerBar) * beat, true);
    for (const Note& note : Compose(tune)) {
        if (tune.instrument == Tune::Instrument::PluckedStrings) {
            AddPluck(canvas, note.beat * beat, note.midi, note.velocity);
        } else {
            AddMarimba(canvas, note.beat * beat, note.midi, note.velocity);
        }
    }
    Finish(canvas, tune.peak);
    return MakeClip(tune.name, std::move(canvas));
}

}  // namespace engine
