#pragma once
// SoundManager: plays the background music and one-shot sound effects for the whole run, each with
// a mute switch remembered in the preferences ("Music", "VFX").

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "game/core/SceneSingleton.h"

#include <memory>

namespace engine {
class AudioPlayer;
class Scene;
}  // namespace engine

namespace game {

class SoundManager : public SceneSingleton<SoundManager> {
public:
    /// A second manager removes itself; the first keeps its node across loads, adds its two
    /// players and applies the stored mute switches.
    void OnCreate() override;
    void OnDestroy() override;

    bool MuteMusic() const { return muteMusic; }
    void SetMuteMusic(bool value);
    bool MuteSfx() const { return muteSfx; }
    void SetMuteSfx(bool value);
    /// Plays the clip once over whatever is playing; nothing for an empty clip.
    void PlayOnShot(std::shared_ptr<const engine::AudioClip> clip);
    bool IsPlayingBackground() const;

    engine::Handle<engine::AudioPlayer> bgSource;
    engine::Handle<engine::AudioPlayer> SfxSource;
    bool muteSfx = false;
    bool muteMusic = false;

private:
    void StopMusic(const std::string& previous, engine::Scene& now);
    bool listening = false;
};

}  // namespace game
