/*
 * Keeps a player's one main voice and its overlapping one-shot voices in step with the engine's
 * sound back-end. The back-end does not report when a clip ends, so playing state and position are
 * worked out from the start time, the clip's length and the engine's unscaled clock. Changes of
 * loop, volume and mute are stored first and then pushed to the voices. Disabling or destroying
 * the player stops them all. Starting a sound needs a current engine.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr std::string_view InactivePlayLine = "AudioPlayer on '{0}': cannot play while disabled";

AudioBackend& Backend() { return Engine::Current().audio(); }
double Now() { return Engine::Current().time().unscaledTime; }

}  // namespace

// The player may outlive the engine, and then there is no back-end left to ask.
AudioPlayer::~AudioPlayer() {
    if (Engine::HasCurrent()) StopEverything();
}

void AudioPlayer::OnDisable() { StopEverything(); }

void AudioPlayer::Play() {
    Stop();
    // An empty clip must not start: its length of zero would make the looping position a remainder
    // by zero.
    if (!currentClip || currentClip->samples.empty()) return;
    if (!isActiveAndEnabled()) {
        Log::Warning(fmt::format(InactivePlayLine, node().name));
        return;
    }
    main = {
        .id = Backend().Start(currentClip, Settings(looping)), .startedAt = Now(), .length = currentClip->duration()};
    playing = true;
}

void AudioPlayer::Stop() {
    if (main.id != 0) Backend().Stop(main.id);
    main = {};
    playing = false;
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> oneShot) {
    if (!oneShot || oneShot->samples.empty()) return;
    if (!isActiveAndEnabled()) {
        Log::Warning(fmt::format(InactivePlayLine, node().name));
        return;
    }
    DropFinishedOneShots();
    // The length is read before the clip is moved into the back-end call, which leaves the pointer
    // empty.
    const double length = oneShot->duration();
    const VoiceId id = Backend().Start(std::move(oneShot), Settings(false));
    oneShots.push_back({.id = id, .startedAt = Now(), .length = length});
}

// The flag stays set when a clip runs out, so only the clock tells that it has ended.
bool AudioPlayer::isPlaying() const { return playing && (looping || Elapsed() < main.length); }

double AudioPlayer::time() const {
    if (!isPlaying()) return 0;
    return looping ? std::fmod(Elapsed(), main.length) : Elapsed();
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> newClip) {
    if (newClip == currentClip) return;
    Stop();
    currentClip = std::move(newClip);
}

void AudioPlayer::SetLoop(bool value) {
    if (value == looping) return;
    if (playing && !isPlaying()) Stop();  // a clip that already ran out does not come back
    if (playing && looping) {
        // Leaving the loop: the current pass plays to its end.
        main.startedAt = Now() - std::fmod(Elapsed(), main.length);
    }
    looping = value;
    PushSettings();
}

void AudioPlayer::SetVolume(float value) {
    const float clamped = value >= 0 ? std::min(value, 1.0f) : 0.0f;  // NaN reads as silence
    if (clamped == level) return;
    level = clamped;
    PushSettings();
}

void AudioPlayer::SetMute(bool value) {
    if (value == muted) return;
    muted = value;
    PushSettings();
}

double AudioPlayer::Elapsed() const { return Now() - main.startedAt; }

VoiceSettings AudioPlayer::Settings(bool loops) const { return {.loop = loops, .volume = level, .muted = muted}; }

void AudioPlayer::PushSettings() {
    // Without an engine the new values are still stored, and the next start uses them.
    if (!Engine::HasCurrent()) return;
    if (playing && main.id != 0) Backend().Update(main.id, Settings(looping));
    DropFinishedOneShots();
    for (const Voice& voice : oneShots) Backend().Update(voice.id, Settings(false));
}

void AudioPlayer::DropFinishedOneShots() {
    const double now = Now();
    std::erase_if(oneShots, [now](const Voice& voice) { return now - voice.startedAt >= voice.length; });
}

void AudioPlayer::StopEverything() {
    Stop();
    for (const Voice& voice : oneShots) Backend().Stop(voice.id);
    oneShots.clear();
}

}  // namespace engine
