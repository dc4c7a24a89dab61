#pragma once
// SoundManager: plays the background music and one-shot sound effects for the whole run, each with
// a mute switch remembered in the preferences ("Music", "VFX"). A scene's music provider hands it
// the scene's clip through Init; the music stops whenever another scene becomes active.

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "game/core/SceneSingleton.h"

#include <memory>

namespace engine {
class AudioPlayer;
class Scene;
}  // namespace engine

namespace game {

class ISoundBackGround;

class SoundManager : public SceneSingleton<SoundManager> {
public:
    /// Seconds the music takes to come up when a scene's provider starts it.
    static constexpr float MusicFadeInSeconds = 5.0f;
    /// Tag of the music's volume fades, so a fade in and a fade out never run together.
    static constexpr std::string_view FadeTag = "MusicFade";

    /// A second manager removes itself; the first keeps its node across loads, adds its two
    /// players and applies the stored mute switches.
    void OnCreate() override;
    void OnDestroy() override;

    bool MuteMusic() const { return muteMusic; }
    /// Mutes or unmutes the music at once; a muted track goes on playing silently.
    void SetMuteMusic(bool value);
    bool MuteSfx() const { return muteSfx; }
    void SetMuteSfx(bool value);
    /// Plays the clip once over whatever is playing; nothing for an empty clip.
    void PlayOnShot(std::shared_ptr<const engine::AudioClip> clip);
    bool IsPlayingBackground() const;
    /// Takes the provider's clip as the music: loops it from the start and fades it in; a provider
    /// without a clip stops the music.
    void Init(ISoundBackGround* provider);
    /// Music volume from 0 to 1 (FadeIn) or from 1 to 0 (FadeOut), linear over the seconds given.
    void FadeIn(float duration);
    void FadeOut(float duration);
    void Stop();

    engine::Handle<engine::Component> bg;  // the current music provider, a component that is an ISoundBackGround
    engine::Handle<engine::AudioPlayer> bgSource;
    engine::Handle<engine::AudioPlayer> SfxSource;
    bool muteSfx = false;
    bool muteMusic = false;

private:
    void StopMusic(const std::string& previous, engine::Scene& now);
    void Fade(float from, float to, float duration);
    bool listening = false;
};

}  // namespace game
