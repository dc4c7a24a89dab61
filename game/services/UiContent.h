#pragma once
// UiContent: the interface area above the banner. While advertisements are on it leaves the
// bottom strip to the banner; once they are removed it reaches the bottom of the screen.

#include "engine/scene/Component.h"

namespace game {

class UiContent : public engine::Component {
public:
    static constexpr float BannerShareOfHeight = 0.08f;  // at a 9:16 screen or wider
    static constexpr float ReferenceAspect = 0.5625f;

    /// The share of the screen's height the banner takes: 0.08 at 9:16 or wider, less on taller screens.
    static float BannerShare();

    void OnCreate() override;
    void OnDestroy() override;
    /// Sets the anchors for the banner, or for the whole screen without one.
    void Apply();

    bool hasBanner = true;

private:
    void RemoveAdsHeard();
};

}  // namespace game
