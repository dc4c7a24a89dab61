/*
 * Passes voice calls to one mixer between Lock and Unlock, while Render calls Mix without them.
 * Code that renders on another thread must therefore hold the matching lock itself.
 */
#include "app/audio/MixingBackend.h"

namespace app {

MixingBackend::MixingBackend(int outputRate) : mixer(outputRate) {}

engine::VoiceId MixingBackend::Start(std::shared_ptr<const engine::AudioClip> clip,
                                     const engine::VoiceSettings& settings) {
    Lock();
    // Mix only marks voices as ended; their clips are let go here, on the thread that starts
    // sounds.
    mixer.RemoveEnded();
    const engine::VoiceId voice = mixer.Start(std::move(clip), settings);
    Unlock();
    return voice;
}

void MixingBackend::Update(engine::VoiceId voice, const engine::VoiceSettings& settings) {
    Lock();
    mixer.SetLoop(voice, settings.loop);
    mixer.FadeVolume(voice, settings.volume, GlideSeconds);
    mixer.SetMuted(voice, settings.muted, GlideSeconds);
    Unlock();
}

void MixingBackend::Stop(engine::VoiceId voice) {
    Lock();
    mixer.Stop(voice, GlideSeconds);
    Unlock();
}

void MixingBackend::Render(float* out, int frames, int channels) { mixer.Mix(out, frames, channels); }

}  // namespace app
