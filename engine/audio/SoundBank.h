#pragma once
// SoundBank: the game's own sounds, synthesised in code: a soft wooden click for a part landing on
// its spot, a light chime for coins, a muted tap for buttons, and a calm marimba phrase that
// loops seamlessly for music. Each call builds the clip anew (the music takes a few milliseconds);
// keep the result.

#include "engine/audio/AudioClip.h"

#include <memory>

namespace engine {

class SoundBank {
public:
    static constexpr int SampleRate = 48000;

    /// About 0.09 s: two damped wooden modes and a breath of noise.
    static std::shared_ptr<const AudioClip> WoodClick();
    /// About 0.9 s: two glassy strikes a fifth apart.
    static std::shared_ptr<const AudioClip> CoinChime();
    /// About 0.06 s: a low, soft knock.
    static std::shared_ptr<const AudioClip> ButtonTap();
    /// About 5.7 s of marimba (melody over a slow bass) whose last sample runs on into its first.
    static std::shared_ptr<const AudioClip> CalmLoop();
};

}  // namespace engine
