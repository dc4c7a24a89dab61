#pragma once
// SoundPlay: a sound effect that a control plays once when pressed (a button's tap).

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace game {

class SoundPlay : public engine::Component {
public:
    /// Plays audioClip once through the sound manager's effects.
    void Play();

    // Scene configuration
    std::shared_ptr<const engine::AudioClip> audioClip;  // shared by every control with the same sound
};

}  // namespace game
