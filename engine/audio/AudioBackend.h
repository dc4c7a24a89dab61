#pragma once
// AudioBackend: what makes the sound. Audio players tell it which clips to start and stop and how
// loud they play; the engine owns one. Headless runs and tests keep the silent NullAudioBackend,
// the desktop program puts its SDL mixer in its place.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

/// One playing sound of the back-end; 0 stands for none.
using VoiceId = uint64_t;

struct VoiceSettings {
    bool loop = false;
    float volume = 1;    // 0..1
    bool muted = false;  // a muted voice keeps moving through its clip, silently
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts the clip from its beginning; returns the new voice, or 0 when nothing plays.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    /// New settings for a voice; voices that ended or were stopped are ignored.
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
};

/// Plays nothing. Voices get ids all the same, so players behave as they do with sound.
class NullAudioBackend final : public AudioBackend {
public:
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings&) override {
        return clip ? ++lastVoice : 0;
    }
    void Update(VoiceId, const VoiceSettings&) override {}
    void Stop(VoiceId) override {}

private:
    VoiceId lastVoice = 0;
};

}  // namespace engine
