#include "game/ui/BackgroundPlay.h"

#include "engine/core/Random.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "game/levels/LevelManager.h"
#include "game/ui/MusicLibrary.h"
#include "game/ui/SoundManager.h"

namespace game {

namespace {

bool IsSmooth() {
    const float dt = engine::Time::deltaTime();
    return dt > 0 && 1.0f / dt > BackgroundPlay::SmoothFramesPerSecond;
}

}  // namespace

void BackgroundPlay::OnStart() { StartRoutine(Begin()); }

void BackgroundPlay::HandOver() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Init(this);
}

engine::Routine BackgroundPlay::Begin() {
    co_await engine::Until{[] { return IsSmooth(); }};
    if (autoClip) {
        const LevelManager* levels = LevelManager::Instance();
        if (levels == nullptr || !levels->hasWorld()) {
            HandOver();
            co_return;
        }
        std::shared_ptr<const engine::AudioClip> loaded = MusicLibrary::Load(levels->world.bg);
        const SoundManager* sound = SoundManager::Instance();
        if (sound != nullptr && sound->IsPlayingBackground()) co_return;
        if (loaded) clip = std::move(loaded);
        HandOver();
        co_return;
    }
    if (!clip) clip = MusicLibrary::Load(music);
    HandOver();
}

void RandomBackground::OnStart() { StartRoutine(BeginRandom()); }

engine::Routine RandomBackground::BeginRandom() {
    co_await engine::Until{[] { return IsSmooth(); }};
    if (musics.empty()) co_return;
    const int pick = engine::Rng::Range(0, static_cast<int>(musics.size()));
    if (std::shared_ptr<const engine::AudioClip> loaded = MusicLibrary::Load(musics[static_cast<std::size_t>(pick)]))
        clip = std::move(loaded);
    HandOver();
}

}  // namespace game
