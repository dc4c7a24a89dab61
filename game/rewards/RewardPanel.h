#pragma once
// RewardPanel: the end-of-level reward panel, as far as the tray needs it: a level finished by
// skipping pays no coins and shows no interstitial.

#include "engine/scene/Component.h"

namespace game {

class RewardPanel : public engine::Component {
public:
    /// Marks the level as skipped: no coin reward.
    void SkipLevel();

    bool skipLevel = false;
    bool canShowAd = true;  // an interstitial may follow the reward
};

}  // namespace game
