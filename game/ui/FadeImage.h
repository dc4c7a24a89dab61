#pragma once
// FadeImage: an image that fades out of sight or back to full cover on request.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace game {

class FadeImage : public engine::Component {
public:
    /// Stops its fades and fades the image to transparent over `seconds`.
    void FadeIn(float seconds);
    /// Stops its fades and fades the image to opaque over `seconds`.
    void FadeOut(float seconds);

    // Scene configuration
    engine::Handle<engine::Image> image;

private:
    void FadeTo(float alpha, float seconds);
};

/// Fades an image's alpha to `alpha` over `seconds`; the image is the tween's target.
void FadeAlpha(engine::Image& image, float alpha, float seconds);

}  // namespace game
