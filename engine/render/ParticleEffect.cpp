/*
 * Keeps a play state and a clock: Play zeroes the clock, OnUpdate adds frame time and ends a
 * non-looping effect through Stop, the one place that raises `stopped`.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

namespace engine {

void ParticleEffect::Play() {
    playing = true;
    playedSeconds = 0;
}

void ParticleEffect::Stop() {
    if (!playing) return;
    // Cleared before the event goes out, so a listener that calls Play() leaves it playing.
    playing = false;
    stopped.Invoke();
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() { playing = false; }

void ParticleEffect::OnUpdate() {
    if (!playing) return;
    playedSeconds += Time::deltaTime();
    if (!loop && playedSeconds >= duration) Stop();
}

Component* ParticleEffect::CloneInto(Node& target) const {
    ParticleEffect& copy = target.AddComponent<ParticleEffect>();
    copy.duration = duration;
    copy.loop = loop;
    copy.playOnAwake = playOnAwake;
    return &copy;
}

}  // namespace engine
