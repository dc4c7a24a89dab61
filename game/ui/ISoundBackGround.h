#pragma once
// ISoundBackGround: what a scene's music provider tells the sound manager: the clip it wants
// played as the scene's music, or none.

#include "engine/audio/AudioClip.h"

#include <memory>

namespace game {

class ISoundBackGround {
public:
    virtual ~ISoundBackGround() = default;
    /// The music clip; nullptr when the scene has none (yet).
    virtual std::shared_ptr<const engine::AudioClip> BackGround() const = 0;
};

}  // namespace game
