/*
 * Turns a fixed table of track recipes into music clips. Compose looks up the key and either
 * reuses a kept future or starts composing through RunAside; Load waits on that same future. The
 * kept list is shared by all callers and has no lock, so Compose must not run on two threads at
 * once.
 */
#include "game/ui/MusicLibrary.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/loop/Aside.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace game {
namespace {

constexpr std::string_view UnknownMusicLine = "music '{0}': the game has no such track";

using Instrument = engine::Tune::Instrument;

struct Track {
    std::string_view key;
    double beatsPerMinute;
    int tonic;                  // MIDI note
    std::array<int, 8> chords;  // major-scale degrees, one a bar; -1 ends the progression early
    Instrument instrument;
    uint32_t seed;
};

// Tempos between 72 and 92 beats a minute; keys from E flat to A so no track sits shrill.
constexpr Track Tracks[] = {
    {"Music/menu", 80, 65, {0, 5, 3, 4, 0, 5, 1, 4}, Instrument::Marimba, 11},          // F: I vi IV V I vi ii V
    {"Music/calm_loop", 84, 65, {0, 5, 3, 4, -1, -1, -1, -1}, Instrument::Marimba, 3},  // the tutorial's
    {"Music/cottage", 76, 67, {0, 3, 0, 4, 5, 3, 1, 4}, Instrument::PluckedStrings, 21},
    {"Music/townhouse", 88, 63, {0, 4, 5, 3, 0, 4, 3, 4}, Instrument::Marimba, 32},
    {"Music/garden", 72, 69, {0, 2, 3, 0, 5, 3, 4, 4}, Instrument::PluckedStrings, 43},
    {"Music/corner", 86, 64, {5, 3, 0, 4, 5, 3, 1, 4}, Instrument::Marimba, 54},
    {"Music/harbour", 78, 62, {0, 3, 5, 4, 0, 3, 4, 0}, Instrument::PluckedStrings, 65},
    {"Music/race", 92, 67, {0, 4, 5, 2, 3, 0, 1, 4}, Instrument::Marimba, 76},
    {"Music/lighthouse", 74, 64, {0, 5, 1, 4, 0, 5, 3, 4}, Instrument::PluckedStrings, 87},
    {"Music/pier", 82, 65, {0, 1, 4, 0, 3, 4, 5, 4}, Instrument::Marimba, 98},
    {"Music/market", 84, 66, {0, 3, 4, 0, 5, 1, 4, 4}, Instrument::PluckedStrings, 109},
    {"Music/hall", 80, 63, {0, 5, 3, 0, 1, 4, 0, 4}, Instrument::Marimba, 120},
    {"Music/observatory", 72, 62, {0, 5, 2, 3, 0, 5, 3, 4}, Instrument::PluckedStrings, 131},
};

engine::Tune TuneOf(const Track& track) {
    engine::Tune tune;
    tune.name = std::string(track.key);
    tune.beatsPerMinute = track.beatsPerMinute;
    tune.tonic = track.tonic;
    // Fillers are skipped, so the calm loop ends up with four chords, not eight.
    for (int chord : track.chords)
        if (chord >= 0) tune.chords.push_back(chord);
    tune.instrument = track.instrument;
    tune.seed = track.seed;
    return tune;
}

}  // namespace

MusicLibrary::PendingTrack MusicLibrary::Compose(std::string_view key) {
    const auto* found =
        std::find_if(std::begin(Tracks), std::end(Tracks), [key](const Track& t) { return t.key == key; });
    if (found == std::end(Tracks)) {
        engine::Log::Warning(fmt::format(UnknownMusicLine, key));
        // An unknown key gets a future that is already fulfilled with null, so callers handle it
        // like any other and never wait on it.
        std::promise<std::shared_ptr<const engine::AudioClip>> none;
        none.set_value(nullptr);
        return none.get_future().share();
    }
    // Kept tracks, the one asked for last first; a kept one may still be being composed.
    static std::vector<std::pair<std::string_view, PendingTrack>> kept;
    const auto hit = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) { return entry.first == key; });
    PendingTrack track;
    if (hit != kept.end()) {
        // Copied before the erase, which invalidates hit.
        track = hit->second;
        kept.erase(hit);
    } else {
        // The job owns its copy of the tune and refers to nothing local to this call.
        track = engine::RunAside([tune = TuneOf(*found)] { return engine::SoundBank::Music(tune); });
    }
    // The table's key is stored, not the caller's: it views a literal that lasts as long as the
    // program, while the argument may view a string that is soon gone.
    kept.insert(kept.begin(), {found->key, track});
    // The track asked for longest ago goes. If three were kept as A, B, C, asking for B gives B,
    // A, C, and asking for D then drops C. Anyone still holding the dropped future can use it, as
    // shared futures share their result.
    if (kept.size() > KeptTracks) kept.pop_back();
    return track;
}

// Blocks until the clip is composed; null for an unknown key.
std::shared_ptr<const engine::AudioClip> MusicLibrary::Load(std::string_view key) { return Compose(key).get(); }

std::vector<std::string_view> MusicLibrary::Keys() {
    std::vector<std::string_view> keys;
    for (const Track& track : Tracks) keys.push_back(track.key);
    return keys;
}

}  // namespace game
