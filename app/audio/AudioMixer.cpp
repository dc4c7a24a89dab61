/*
 * Keeps a list of voices and sums them sample by sample into the output buffer. Each voice carries
 * two ramps, volume and mute, whose product is its gain; the control calls only set ramps and
 * flags, and Mix moves them on frame by frame. Voices that finish are marked as ended, which hides
 * them from Find, and stay in the list until RemoveEnded drops them.
 */
#include "app/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace app {

// Starts from the present value, so a new target in the middle of a fade causes no jump. Zero
// frames sets the value at once and avoids dividing by zero.
void AudioMixer::Ramp::MoveTo(float to, int64_t frames) {
    target = to;
    if (frames <= 0) {
        value = to;
        framesLeft = 0;
        return;
    }
    step = (to - value) / static_cast<float>(frames);
    framesLeft = frames;
}

// Returns the value before the step. From 1 to 0 in 4 frames it gives 1, 0.75, 0.5, 0.25 and then
// rests at 0; the last step assigns the target so rounding errors cannot remain.
float AudioMixer::Ramp::Next() {
    const float current = value;
    if (framesLeft > 0) {
        --framesLeft;
        value = framesLeft == 0 ? target : value + step;
    }
    return current;
}

AudioMixer::AudioMixer(int outputRate) : rate(std::max(outputRate, 1)) {}

engine::VoiceId AudioMixer::Start(std::shared_ptr<const engine::AudioClip> clip,
                                  const engine::VoiceSettings& settings) {
    // Sample needs at least one sample to read, and Position divides by the clip's rate. Real ids
    // begin at 1, which leaves 0 to mean no voice.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    Voice voice;
    voice.id = ++lastId;
    // A 44100 Hz clip on a 48000 Hz output moves 0.91875 clip frames per output frame.
    voice.step = static_cast<double>(clip->sampleRate) / rate;
    voice.clip = std::move(clip);
    voice.loop = settings.loop;
    voice.volume.MoveTo(std::clamp(settings.volume, 0.0f, 1.0f), 0);
    voice.audible.MoveTo(settings.muted ? 0.0f : 1.0f, 0);
    voices.push_back(std::move(voice));
    return lastId;
}

void AudioMixer::SetLoop(engine::VoiceId id, bool loop) {
    if (Voice* voice = Find(id)) voice->loop = loop;
}

void AudioMixer::FadeVolume(engine::VoiceId id, float target, double fadeSeconds) {
    Voice* voice = Find(id);
    // A stopping voice ends when its volume ramp rests, so a new target here would cut it off at a
    // level other than silence.
    if (!voice || voice->stopping) return;
    voice->volume.MoveTo(std::clamp(target, 0.0f, 1.0f), Frames(fadeSeconds));
}

void AudioMixer::SetMuted(engine::VoiceId id, bool muted, double fadeSeconds) {
    if (Voice* voice = Find(id)) voice->audible.MoveTo(muted ? 0.0f : 1.0f, Frames(fadeSeconds));
}

void AudioMixer::Stop(engine::VoiceId id, double fadeSeconds) {
    Voice* voice = Find(id);
    if (!voice) return;
    const int64_t frames = Frames(fadeSeconds);
    if (frames <= 0) {
        voice->ended = true;
        return;
    }
    // Until the fade is over the voice can still be found and counts as playing.
    voice->stopping = true;
    voice->volume.MoveTo(0, frames);
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    // The mono sum is gathered in each frame's first slot, then copied to the other channels.
    for (int f = 0; f < frames; ++f) out[f * channels] = 0;
    for (Voice& voice : voices) {
        for (int f = 0; f < frames && !voice.ended; ++f) {
            const float gain = voice.volume.Next() * voice.audible.Next();
            out[f * channels] += Sample(voice) * gain;
            Advance(voice);
            // Checked after the ramp has moved, so the voice ends in the frame where its volume
            // reaches 0.
            if (voice.stopping && !voice.volume.IsMoving()) voice.ended = true;
        }
    }
    for (int f = 0; f < frames; ++f) {
        // Only the sum is limited: voices at 0.8 and 0.7 add up to 1.5 and come out as 1.
        const float value = std::clamp(out[f * channels], -1.0f, 1.0f);
        for (int c = 0; c < channels; ++c) out[f * channels + c] = value;
    }
}

void AudioMixer::RemoveEnded() {
    std::erase_if(voices, [](const Voice& voice) { return voice.ended; });
}

bool AudioMixer::IsPlaying(engine::VoiceId id) const { return Find(id) != nullptr; }

double AudioMixer::Position(engine::VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->position / voice->clip->sampleRate : 0.0;
}

float AudioMixer::Volume(engine::VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->volume.value : 0.0f;
}

AudioMixer::Voice* AudioMixer::Find(engine::VoiceId id) {
    for (Voice& voice : voices)
        if (voice.id == id && !voice.ended) return &voice;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(engine::VoiceId id) const {
    for (const Voice& voice : voices)
        if (voice.id == id && !voice.ended) return &voice;
    return nullptr;
}

int64_t AudioMixer::Frames(double seconds) const {
    // Written as a negation so that NaN also gives 0 frames.
    if (!(seconds > 0)) return 0;
    return std::llround(seconds * rate);
}

float AudioMixer::Sample(const Voice& voice) {
    // Straight-line interpolation between neighbouring samples covers clips whose rate differs from
    // the device's.
    const std::vector<float>& samples = voice.clip->samples;
    // Advance keeps the position below the clip's length, so the index is valid. At 2.25, between
    // samples 0.4 and 0.8, the result is 0.5.
    const auto index = static_cast<std::size_t>(voice.position);
    const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
    const float here = samples[index];
    // After its last sample a clip that does not loop slopes towards silence, while a looping one
    // blends into its first sample.
    float next = 0;
    if (index + 1 < samples.size()) {
        next = samples[index + 1];
    } else if (voice.loop) {
        next = samples[0];
    }
    return here + (next - here) * fraction;
}

void AudioMixer::Advance(Voice& voice) {
    const auto length = static_cast<double>(voice.clip->samples.size());
    voice.position += voice.step;
    if (voice.position < length) return;
    if (voice.loop) {
        // The remainder keeps the overshoot, so the loop stays in time: in a clip of 100 samples,
        // 101.5 becomes 1.5.
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.ended = true;
    }
}

}  // namespace app
