#pragma once
// OfferAds: the daily offer to remove the advertisements: at most once per local day, never on
// the first launch and never once they are removed.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/storage/DateTime.h"
#include "game/services/ServiceKeys.h"

#include <string>

namespace engine {
class Node;
}

namespace game {

class OfferAds : public engine::Component {
public:
    void OnCreate() override;

    engine::Handle<engine::Node> canvas;  // the offer popup, shown when the day's offer is due
    std::string path = std::string(OfferAdsSaveKey::DefaultSave);
    engine::DateTime yesturday;
};

}  // namespace game
