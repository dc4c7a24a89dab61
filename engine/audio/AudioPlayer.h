#pragma once
// AudioPlayer: a component that plays one clip (music, looping or not) and any number of
// overlaid one-shot effects. It keeps the playing state itself, on the engine's unscaled clock,
// so isPlaying and time() read the same with or without a sound device; the engine's audio
// back-end makes the sound.

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioPlayer : public Component {
public:
    /// Starts the clip from its beginning, replacing what the player's clip was doing. Nothing
    /// plays without a clip.
    void Play();
    /// Stops the clip; one-shots play to their end.
    void Stop();
    /// Plays the clip once over whatever is playing; it follows the player's volume and mute but
    /// not its loop flag.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot);
    /// The clip is playing (muted or not); a clip that does not loop stops at its end.
    bool isPlaying() const;
    /// Seconds into the clip; 0 when it is not playing.
    double time() const;

    const std::shared_ptr<const AudioClip>& clip() const { return currentClip; }
    /// A different clip stops the one that is playing.
    void SetClip(std::shared_ptr<const AudioClip> newClip);
    bool loop() const { return looping; }
    void SetLoop(bool value);
    float volume() const { return level; }
    /// Clamped to 0..1; applies at once to the clip and to the one-shots still sounding.
    void SetVolume(float value);
    bool mute() const { return muted; }
    /// A muted player goes on playing silently, so unmuting resumes where the sound has got to.
    void SetMute(bool value);

    void OnDisable() override;
    ~AudioPlayer() override;

private:
    struct Voice {
        VoiceId id = 0;
        double startedAt = 0;  // unscaled seconds
        double length = 0;     // seconds
    };

    double Elapsed() const;
    VoiceSettings Settings(bool loops) const;
    void PushSettings();
    void DropFinishedOneShots();
    void StopEverything();

    std::shared_ptr<const AudioClip> currentClip;
    bool looping = false;
    float level = 1;
    bool muted = false;
    bool playing = false;
    Voice main;
    std::vector<Voice> oneShots;
};

}  // namespace engine
