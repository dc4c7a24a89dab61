/*
 * On creation, hands the cover image to the level manager, after starting its fade from opaque to
 * clear if the scene asks for that.
 */
#include "game/ui/Fade.h"

#include "engine/ui/Image.h"
#include "game/levels/LevelManager.h"
#include "game/ui/FadeImage.h"

namespace game {

void Fade::OnCreate() {
    engine::Image* cover = image.Get();
    if (cover == nullptr) return;
    if (autoFadeOnStartScene) {
        cover->SetAlpha(1.0f);
        FadeAlpha(*cover, 0.0f, StartFadeSeconds);
    }
    if (LevelManager* levels = LevelManager::Instance()) levels->RegisterFade(cover);
}

}  // namespace game
