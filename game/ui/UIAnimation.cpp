/*
 * Cycles an image through its sprites; the last stays for delayStep plus delayLoop, 1.1 s by
 * default, and an empty list starts no routine.
 */
#include "game/ui/UIAnimation.h"

#include "engine/loop/Routine.h"
#include "engine/ui/Image.h"

namespace game {

void UIAnimation::OnStart() {
    if (!sprites.empty()) StartRoutine(Play());
}

engine::Routine UIAnimation::Play() {
    while (true) {
        for (const std::string& sprite : sprites) {
            if (engine::Image* shown = image.Get()) shown->sprite = sprite;
            co_await engine::Seconds{delayStep};
        }
        co_await engine::Seconds{delayLoop};
    }
}

}  // namespace game
