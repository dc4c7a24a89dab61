/*
 * Puts the current level's unfinished picture into an image once, on start. Without a level
 * manager, a world, an image or a loaded picture, nothing is changed.
 */
#include "game/capture/ImagePreview.h"

#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/capture/PictureShelf.h"
#include "game/levels/LevelManager.h"

namespace game {

void ImagePreview::OnStart() {
    const LevelManager* levels = LevelManager::Instance();
    engine::RawImage* shown = image.Get();
    if (levels == nullptr || !levels->hasWorld() || shown == nullptr) return;
    if (auto picture = PictureShelf::Load(levels->world.unfinished)) shown->picture = std::move(picture);
}

}  // namespace game
