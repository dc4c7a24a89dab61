#pragma once
// AudioMixer: sums the playing voices into the sound device's buffer. Music and effects are voices
// alike: a clip, a place in it, a loop flag, a volume that can fade in a straight line, and mute.
// It knows nothing of SDL. The SDL back-end calls Mix from the device's callback and everything
// else from the main thread, always under the device lock; Mix itself never allocates or frees.

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace app {

class AudioMixer {
public:
    /// outputRate: frames a second of the buffers Mix fills.
    explicit AudioMixer(int outputRate);

    /// Starts the clip from its beginning; 0 for a missing or empty clip.
    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& settings);
    void SetLoop(engine::VoiceId voice, bool loop);
    /// Moves the volume from where it is to target (0..1) in a straight line over fadeSeconds; 0 is at once.
    void FadeVolume(engine::VoiceId voice, float target, double fadeSeconds);
    /// Mutes or unmutes over fadeSeconds. A muted voice keeps moving through its clip.
    void SetMuted(engine::VoiceId voice, bool muted, double fadeSeconds);
    /// Fades the voice out over fadeSeconds, then ends it; 0 ends it at once.
    void Stop(engine::VoiceId voice, double fadeSeconds);
    /// Writes frames of sound over out (frames * channels floats, interleaved), the same in every
    /// channel, limited to -1..1.
    void Mix(float* out, int frames, int channels);
    /// Forgets voices that have ended, letting go of their clips.
    void RemoveEnded();

    /// The voice is still sounding or running silently (muted).
    bool IsPlaying(engine::VoiceId voice) const;
    /// Seconds into the voice's clip; 0 for a voice that has ended.
    double Position(engine::VoiceId voice) const;
    /// The volume now, part way through a fade included; 0 for a voice that has ended.
    float Volume(engine::VoiceId voice) const;
    int outputRate() const { return rate; }

private:
    /// A value that moves to its target by a fixed step a frame and lands on it exactly.
    struct Ramp {
        void MoveTo(float to, int64_t frames);
        float Next();
        bool IsMoving() const { return framesLeft > 0; }

        float value = 1;
        float target = 1;
        float step = 0;
        int64_t framesLeft = 0;
    };
    struct Voice {
        engine::VoiceId id = 0;
        std::shared_ptr<const engine::AudioClip> clip;
        double position = 0;  // in clip frames
        double step = 1;      // clip frames per output frame
        bool loop = false;
        bool stopping = false;
        bool ended = false;
        Ramp volume;
        Ramp audible;  // 1 heard, 0 muted
    };

    Voice* Find(engine::VoiceId voice);
    const Voice* Find(engine::VoiceId voice) const;
    int64_t Frames(double seconds) const;
    static float Sample(const Voice& voice);
    static void Advance(Voice& voice);

    int rate;
    engine::VoiceId lastId = 0;
    std::vector<Voice> voices;
};

}  // namespace app
