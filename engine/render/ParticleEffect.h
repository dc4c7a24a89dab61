#pragma once
// ParticleEffect: the stand-in for a particle system (the build puff where a part lands, the
// light-up sparkle). It keeps the play state and its timing and tells listeners when it stops;
// the back-end may draw something for it, the game only starts and stops it.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleEffect final : public Component {
public:
    /// Starts from the beginning (also when already playing).
    void Play();
    /// Stops at once and raises `stopped`; nothing happens when it is not playing.
    void Stop();
    bool isPlaying() const { return playing; }
    /// Seconds of scaled time since the last Play.
    float elapsed() const { return playedSeconds; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    Component* CloneInto(Node& target) const override;

    // Scene configuration
    float duration = 1.0f;  // seconds; a non-looping effect stops by itself after this long
    bool loop = false;
    bool playOnAwake = true;  // plays whenever its node becomes active

    /// Raised when the effect stops, by itself or through Stop(); not when its node is hidden.
    Event<> stopped;

private:
    bool playing = false;
    float playedSeconds = 0;
};

}  // namespace engine
