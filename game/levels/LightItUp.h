#pragma once
// LightItUp: the light-up button of the completion dialog. The very first light-up of the
// installation is free (the dialog then shows neither the video icon nor the no-thanks button);
// every later building is lit up after a rewarded video.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace engine {
class Button;
class Node;
class ParticleEffect;
class RectTransform;
}  // namespace engine

namespace game {

class RewardPanel;

class LightItUp : public engine::Component {
public:
    static constexpr std::string_view Placement = "light_it_up";
    static constexpr std::string_view EventName = "light_it_up";
    static constexpr std::string_view LevelParam = "level";
    static constexpr std::string_view LitLine = "light_it_up: {0}";
    static constexpr std::string_view NotReadyPhrase = "ad_not_ready_yet";
    /// The label's insets once the video icon is gone, reference pixels.
    static constexpr float FreeLabelLeft = 131.0f;
    static constexpr float FreeLabelRight = 125.0f;

    void OnStart() override;

    /// The button's action: free the first time, otherwise after a rewarded video.
    void WatchVideo();
    /// Lights the building: the sparkle plays, no interstitial follows this level's reward, the
    /// building swaps to its lit model and the dialog's content closes.
    void OnSuccess();

    // Scene configuration
    engine::Handle<engine::Button> button;
    engine::Handle<RewardPanel> rewardPanel;
    engine::Handle<engine::ParticleEffect> particleSystem;
    engine::Handle<engine::Node> noThankBtn;
    engine::Handle<engine::Node> video;  // the video icon
    engine::Handle<engine::RectTransform> textRect;
};

}  // namespace game
