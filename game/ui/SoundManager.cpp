#include "game/ui/SoundManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/ui/UiKeys.h"

#include <utility>

namespace game {

void SoundManager::OnCreate() {
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
    if (!bgSource) bgSource = &node().AddComponent<engine::AudioPlayer>();
    if (!SfxSource) SfxSource = &node().AddComponent<engine::AudioPlayer>();
    SetMuteMusic(engine::Prefs::GetInt(SoundPrefKey::Music, SoundPrefKey::OnWhenAbsent) != 1);
    SetMuteSfx(engine::Prefs::GetInt(SoundPrefKey::Vfx, SoundPrefKey::OnWhenAbsent) != 1);
    engine::SceneManager::system().activeSceneChanged.Add(this, &SoundManager::StopMusic);
    listening = true;
}

void SoundManager::OnDestroy() {
    if (listening) engine::SceneManager::system().activeSceneChanged.Remove(this, &SoundManager::StopMusic);
}

void SoundManager::SetMuteMusic(bool value) {
    muteMusic = value;
    if (engine::AudioPlayer* player = bgSource.Get()) player->SetMute(value);
}

void SoundManager::SetMuteSfx(bool value) {
    muteSfx = value;
    if (engine::AudioPlayer* player = SfxSource.Get()) player->SetMute(value);
}

void SoundManager::PlayOnShot(std::shared_ptr<const engine::AudioClip> clip) {
    if (!clip) return;
    if (engine::AudioPlayer* player = SfxSource.Get()) player->PlayOneShot(std::move(clip));
}

bool SoundManager::IsPlayingBackground() const {
    const engine::AudioPlayer* player = bgSource.Get();
    return player && player->isPlaying();
}

void SoundManager::StopMusic(const std::string&, engine::Scene&) {
    if (engine::AudioPlayer* player = bgSource.Get()) player->Stop();
}

}  // namespace game
