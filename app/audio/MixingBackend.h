#pragma once
// MixingBackend: the engine's sound back-end over one AudioMixer. Players start, change and stop
// voices from the main thread; whoever owns the output (the SDL device's callback, or a test that
// wants the exact samples a device would get) pulls them with Render. Changes of volume and mute,
// and stops, glide over a few milliseconds so they do not click.

#include "app/audio/AudioMixer.h"
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace app {

class MixingBackend : public engine::AudioBackend {
public:
    /// How long volume changes, mutes and stops take to settle.
    static constexpr double GlideSeconds = 0.02;

    /// outputRate: frames a second of what Render writes.
    explicit MixingBackend(int outputRate);

    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip,
                          const engine::VoiceSettings& settings) override;
    void Update(engine::VoiceId voice, const engine::VoiceSettings& settings) override;
    void Stop(engine::VoiceId voice) override;

    /// The next frames of the mix (frames * channels floats, interleaved), as the device hears them.
    void Render(float* out, int frames, int channels);
    int outputRate() const { return mixer.outputRate(); }

protected:
    /// A new, empty mix at another rate; only before anything plays.
    void SetOutputRate(int rate) { mixer = AudioMixer(rate); }
    /// Guard the mixer against the thread that renders; nothing by default.
    virtual void Lock() {}
    virtual void Unlock() {}

private:
    AudioMixer mixer;
};

}  // namespace app
