/*
 * Moves the lower anchor of its own node to the top of the banner strip, on creation and again at
 * each RemoveAds event.
 */
#include "game/services/UiContent.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/services/Events.h"

namespace game {

float UiContent::BannerShare() {
    const engine::ScreenRect safe = engine::Screen::safeArea();
    // Avoids dividing by an empty safe area.
    if (safe.height <= 0) return BannerShareOfHeight;
    const float ratio = safe.width / safe.height;
    // Below 9:16 the strip keeps a constant proportion to the width: at 1:2 the share is 0.5 *
    // 0.08 / 0.5625, about 0.071.
    return ratio >= ReferenceAspect ? BannerShareOfHeight : ratio * BannerShareOfHeight / ReferenceAspect;
}

void UiContent::OnCreate() {
    hasBanner = !AdManager::IsRemoveAds();
    Apply();
    Events::RemoveAds.Add(this, &UiContent::RemoveAdsHeard);
}

void UiContent::OnDestroy() { Events::RemoveAds.Remove(this, &UiContent::RemoveAdsHeard); }

void UiContent::RemoveAdsHeard() {
    hasBanner = !AdManager::IsRemoveAds();
    Apply();
}

void UiContent::Apply() {
    engine::RectTransform& area = engine::RectTransform::Of(node());
    area.SetAnchors({0, hasBanner ? BannerShare() : 0.0f}, {1, 1});
}

}  // namespace game
