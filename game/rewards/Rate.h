#pragma once
// Rate: the five-star rating request, offered at every fifth reward panel until the player submits
// a rating. The reward panel counts the panels and asks.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace game {

class Rate : public engine::Component {
public:
    static constexpr int EveryPanels = 5;

    /// Opens the dialog when the player has not answered and the panel count is a multiple of 5
    /// (an absent count reads as 1).
    void ShowRate();

    // Scene configuration
    engine::Handle<engine::Node> ratePanel;
};

}  // namespace game
