#pragma once
// GiftReward: marks the gift popup; each time its node is shown it reports the popup's opening.

#include "engine/scene/Component.h"

namespace game {

class GiftReward : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
