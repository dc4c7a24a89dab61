#pragma once
// RewardPanel: the end-of-level reward panel, as far as the level needs it: it opens at the end of
// the completion sequence and its continue button takes the player back to the menu through the
// level manager; a level finished by skipping pays no coins and shows no interstitial.

#include "engine/scene/Component.h"

#include <string_view>

namespace game {

class RewardPanel : public engine::Component {
public:
    /// Marks the level as skipped: no coin reward.
    void SkipLevel();
    /// Shows the panel.
    void OpenReward(bool isChallenge);
    /// The continue button: back to "Menu" through the level manager.
    void Continue();

    static constexpr std::string_view MenuScene = "Menu";

    bool skipLevel = false;
    bool canShowAd = true;  // an interstitial may follow the reward
};

}  // namespace game
