/*
 * Runs two players, one for looping background music and one for one-shot effects, and keeps its
 * node across scene loads. Init takes a provider's clip, starts it and fades it in; a change of
 * active scene stops the music, and only another Init starts it again. Fades share one tag, so a
 * new fade or a stop first ends the one in progress.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ISoundBackGround.h"
#include "game/ui/UiKeys.h"

#include <utility>

namespace game {

void SoundManager::OnCreate() {
    // When this check fails nothing is set up and listening stays false, so OnDestroy has no
    // subscription to remove.
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
    if (!bgSource) bgSource = &node().AddComponent<engine::AudioPlayer>();
    if (!SfxSource) SfxSource = &node().AddComponent<engine::AudioPlayer>();
    // The preference stores on as 1 and the player wants mute, so a stored value other than 1
    // silences it.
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

void SoundManager::Init(ISoundBackGround* provider) {
    // Casts sideways from the interface to the component; a null provider, or one that is not a
    // component, leaves the handle empty.
    bg = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(provider));
    engine::AudioPlayer* player = bgSource.Get();
    if (player == nullptr) return;
    std::shared_ptr<const engine::AudioClip> clip = provider ? provider->BackGround() : nullptr;
    if (!clip) {
        // No provider or no clip means silence, so the previous track is not left playing.
        Stop();
        return;
    }
    player->SetClip(std::move(clip));
    player->SetLoop(true);
    player->Play();
    // Fade sets the volume to 0 at once, so the track that has just started is not heard at the
    // old level.
    FadeIn(MusicFadeInSeconds);
}

void SoundManager::FadeIn(float duration) { Fade(0, 1, duration); }

// Only lowers the volume; the player is not stopped. It starts from 1 even if the music was
// quieter.
void SoundManager::FadeOut(float duration) { Fade(1, 0, duration); }

void SoundManager::Stop() {
    // A fade left running would go on changing the volume after the stop.
    engine::Tweens::KillById(FadeTag);
    if (engine::AudioPlayer* player = bgSource.Get()) player->Stop();
}

void SoundManager::StopMusic(const std::string&, engine::Scene&) { Stop(); }

void SoundManager::Fade(float from, float to, float duration) {
    engine::AudioPlayer* player = bgSource.Get();
    if (player == nullptr) return;
    // Two live fades would both write the volume, so the older one ends before the starting level
    // is set.
    engine::Tweens::KillById(FadeTag);
    player->SetVolume(from);
    const engine::Handle<engine::AudioPlayer> target(player);
    engine::Tweens::Float([target] { return target.Get() ? target.Get()->volume() : 0.0f; },
                          [target](float v) {
                              if (engine::AudioPlayer* p = target.Get()) p->SetVolume(v);
                          },
                          to,
                          {.duration = duration,
                           .ease = engine::Ease::Linear,
                           .tag = std::string(FadeTag),
                           .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(player)),
                           .unscaled = true});  // music fades on real time, also while the game is paused
}

}  // namespace game
