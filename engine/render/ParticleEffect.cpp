#include "engine/render/ParticleEffect.h"

#include "engine/loop/Time.h"

namespace engine {

void ParticleEffect::Play() {
    playing = true;
    playedSeconds = 0;
}

void ParticleEffect::Stop() {
    if (!playing) return;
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

}  // namespace engine
