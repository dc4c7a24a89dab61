/*
 * If advertisements are already removed at creation, lowers the panel's bottom offset to 0,
 * keeping its left offset.
 */
#include "game/services/FixUIWhenRemoveAd.h"

#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"

namespace game {

void FixUIWhenRemoveAd::OnCreate() {
    if (!AdManager::IsRemoveAds()) return;
    if (engine::RectTransform* area = rect.Get()) area->SetOffsetMin({area->offsetMin().x, 0});
}

}  // namespace game
