/*
 * Fades an image's alpha with a float tween that reads and writes it through two lambdas.
 */
#include "game/ui/FadeImage.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

void FadeAlpha(engine::Image& image, float alpha, float seconds) {
    engine::Image* faded = &image;
    // Naming the image as target lets KillTarget in FadeTo find this tween.
    engine::Tweens::Float([faded] { return faded->color.a; }, [faded](float a) { faded->SetAlpha(a); }, alpha,
                          {.duration = seconds, .target = engine::Handle<engine::Object>(faded)});
}

void FadeImage::FadeIn(float seconds) { FadeTo(0.0f, seconds); }

void FadeImage::FadeOut(float seconds) { FadeTo(1.0f, seconds); }

void FadeImage::FadeTo(float alpha, float seconds) {
    engine::Image* faded = image.Get();
    if (faded == nullptr) return;
    // Otherwise an earlier fade would keep writing the same alpha.
    engine::Tweens::KillTarget(*faded);
    FadeAlpha(*faded, alpha, seconds);
}

}  // namespace game
