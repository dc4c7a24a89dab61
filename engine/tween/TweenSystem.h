#pragma once
// Owns every running tween of one engine and advances them in the frame's tween pass.

namespace engine {

class TweenSystem {
public:
    /// Phase 7: advances scaled tweens by scaledDelta and unscaled ones by unscaledDelta.
    void Advance(float scaledDelta, float unscaledDelta);
};

}  // namespace engine
