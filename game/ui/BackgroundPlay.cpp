/*
 * Chooses a scene's music in a routine and passes it to the sound manager. Both routines wait for
 * a smooth frame, start composing a track, wait until it is ready, store it in `clip` and call
 * HandOver.
 */
#include "game/ui/BackgroundPlay.h"

#include "engine/core/Random.h"
#include "engine/loop/Aside.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "game/levels/LevelManager.h"
#include "game/ui/MusicLibrary.h"
#include "game/ui/SoundManager.h"

namespace game {

namespace {

// A frame must take less than about 33.3 ms; a zero delta counts as not smooth and is kept out of
// the division.
bool IsSmooth() {
    const float dt = engine::Time::deltaTime();
    return dt > 0 && 1.0f / dt > BackgroundPlay::SmoothFramesPerSecond;
}

}  // namespace

void BackgroundPlay::OnStart() { StartRoutine(Begin()); }

void BackgroundPlay::HandOver() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Init(this);
}

// A wait's predicate captures only `this`: the compiler destroys the predicate of a finished wait
// again when the routine's frame goes, harmless only for a predicate that holds nothing to free.
engine::Routine BackgroundPlay::Begin() {
    co_await engine::Until{[] { return IsSmooth(); }};
    std::string key = music;
    // autoClip goes before a clip set in the scene; without a level world that clip is handed over
    // as it is.
    if (autoClip) {
        const LevelManager* levels = LevelManager::Instance();
        if (levels == nullptr || !levels->hasWorld()) {
            HandOver();
            co_return;
        }
        key = levels->world.bg;
    } else if (clip) {
        HandOver();
        co_return;
    }
    composing = MusicLibrary::Compose(key);
    co_await engine::Until{[this] { return engine::IsReady(composing); }};
    std::shared_ptr<const engine::AudioClip> loaded = composing.get();
    composing = {};
    if (autoClip) {
        // Checked after the wait, since other background music may have started while the track
        // was composed.
        const SoundManager* sound = SoundManager::Instance();
        if (sound != nullptr && sound->IsPlayingBackground()) co_return;
        if (loaded) clip = std::move(loaded);
    } else {
        clip = std::move(loaded);
    }
    HandOver();
}

void RandomBackground::OnStart() { StartRoutine(BeginRandom()); }

engine::Routine RandomBackground::BeginRandom() {
    co_await engine::Until{[] { return IsSmooth(); }};
    if (musics.empty()) co_return;
    // The pick is used as an index, so this relies on Range leaving out its upper bound.
    const int pick = engine::Rng::Range(0, static_cast<int>(musics.size()));
    composing = MusicLibrary::Compose(musics[static_cast<std::size_t>(pick)]);
    co_await engine::Until{[this] { return engine::IsReady(composing); }};
    std::shared_ptr<const engine::AudioClip> loaded = composing.get();
    composing = {};
    if (loaded) clip = std::move(loaded);
    HandOver();
}

}  // namespace game
