#pragma once
// SdlAudioBackend: the engine's sound back-end on the desktop. It opens the default sound device
// through SDL and mixes every voice (music and effects) in the device's callback. Changes of
// volume and mute, and stops, glide over a few milliseconds so they do not click.

#include "app/audio/AudioMixer.h"
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>

namespace app {

class SdlAudioBackend final : public engine::AudioBackend {
public:
    /// How long volume changes, mutes and stops take to settle.
    static constexpr double GlideSeconds = 0.02;

    /// Opens the default sound device (SDL_AUDIODRIVER picks the driver). With none, it says so in
    /// the log and returns nothing; the engine then keeps its silent back-end.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip,
                          const engine::VoiceSettings& settings) override;
    void Update(engine::VoiceId voice, const engine::VoiceSettings& settings) override;
    void Stop(engine::VoiceId voice) override;

    int outputRate() const { return mixer->outputRate(); }
    int channels() const { return channelCount; }

private:
    SdlAudioBackend() = default;
    static void Fill(void* self, uint8_t* stream, int length);

    uint32_t device = 0;
    int channelCount = 0;
    std::unique_ptr<AudioMixer> mixer;
};

}  // namespace app
