#pragma once
// RateGame: the rating dialog's answers. Submitting ends the requests for good; five lit stars
// also open the game's page in the app store.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>

namespace game {

class RateGame : public engine::Component {
public:
    static constexpr std::string_view StorePageLink = "https://play.google.com/store/apps/details?id={0}";
    static constexpr std::string_view DefaultApplicationId = "com.velmora.game";
    static constexpr int StarsThatOpenTheStore = 5;

    /// Stores the answer, counts the lit stars and, with all five, opens the store page; then
    /// closes the dialog.
    void Submit();
    /// Leaves the request to come back at the next fifth reward panel.
    void NoRateEvent() {}
    int LitStars() const;

    // Scene configuration
    engine::Handle<engine::Node> listStar;   // its children are the stars
    engine::Handle<engine::Node> ratePanel;  // closed after a submission; may be empty
    std::string applicationId{DefaultApplicationId};
};

}  // namespace game
