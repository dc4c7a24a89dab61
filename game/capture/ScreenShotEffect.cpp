/*
 * Replays the reveal of a capture from a clean start, as a chain of tweens. DoEffect hides the
 * buttons, puts flash and picture back to their starting look and starts the shrink; when that
 * completes, ShowButtons fades the flash and staggers the buttons in. Each tween or delayed call
 * names the object it changes as its target, which lets a new run cancel what the last one left
 * pending.
 */
#include "game/capture/ScreenShotEffect.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace game {

void ScreenShotEffect::DoEffect(std::shared_ptr<engine::Texture> sprite) {
    Back();
    node().SetActive(true);
    engine::RawImage* shown = image.Get();
    if (shown == nullptr) return;
    if (sprite) shown->picture = std::move(sprite);
    if (engine::Image* flash = mask.Get()) {
        engine::Tweens::KillTarget(*flash);
        engine::Color white = flash->color;
        // Only alpha is reset, because the fade of an earlier run left it at 0; the tint stays.
        white.a = 1;
        flash->color = white;
    }
    engine::Node& picture = shown->node();
    engine::Tweens::KillTarget(picture);
    picture.localScale = engine::Vec3(1.0f);
    engine::Tweens::Scale(picture, engine::Vec3(ShrunkScale),
                          {.duration = ShrinkSeconds,
                           .ease = engine::Ease::Linear,
                           .target = engine::Handle<engine::Object>(&picture),
                           .onComplete = [self = engine::Handle<ScreenShotEffect>(this)] {
                               // The handle is resolved again here, since the component may be
                               // gone by the time the shrink ends.
                               if (ScreenShotEffect* effect = self.Get()) effect->ShowButtons();
                           }});
}

void ScreenShotEffect::ShowButtons() {
    if (engine::Image* flash = mask.Get())
        engine::Tweens::To<engine::Color>([flash] { return flash->color; },
                                          [flash](const engine::Color& c) { flash->color = c; },
                                          engine::Color{flash->color.r, flash->color.g, flash->color.b, 0.0f},
                                          {.duration = FlashSeconds, .target = engine::Handle<engine::Object>(flash)});
    for (std::size_t i = 0; i < button.size(); ++i) {
        engine::Node* shown = button[i].Get();
        if (shown == nullptr) continue;
        // Delays follow the slot index: 0, 0.25 and 0.5 seconds. An empty slot still uses up its
        // delay.
        engine::Tweens::DelayedCall(ButtonGapSeconds * static_cast<float>(i),
                                    [handle = engine::Handle<engine::Node>(shown)] {
                                        engine::Node* b = handle.Get();
                                        if (b == nullptr) return;
                                        // Scaled to zero before activation, so the button never
                                        // appears at full size first.
                                        b->localScale = engine::Vec3(0.0f);
                                        b->SetActive(true);
                                        engine::Tweens::Scale(
                                            *b, engine::Vec3(1.0f),
                                            {.duration = ButtonSeconds, .target = engine::Handle<engine::Object>(b)});
                                    },
                                    {.target = engine::Handle<engine::Object>(shown)});
    }
}

void ScreenShotEffect::Back() {
    for (engine::Handle<engine::Node>& b : button) {
        if (engine::Node* shown = b.Get()) {
            // Cancels the delayed call as well as the scaling, as both carry the node as target; a
            // call left pending would show the button again.
            engine::Tweens::KillTarget(*shown);
            shown->SetActive(false);
        }
    }
}

}  // namespace game
