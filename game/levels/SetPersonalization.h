#pragma once
// SetPersonalization: the level's control that makes the building being played the one behind the
// menu. Its check mark shows while that building is the menu's background; the choice is stored
// as {"link": scene, "isLocal": flag}, which the menu's background preview reads.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/levels/World.h"

#include <string>

namespace engine {
class Node;
}

namespace game {

class SetPersonalization : public engine::Component {
public:
    /// Reads the stored choice and shows the check mark when it names the building being played.
    void OnCreate() override;
    /// Stores the building being played as the menu's background and shows the check mark.
    void SetThisMap();

    /// The stored choice as the preference text: {"link":...,"isLocal":...}, in that order.
    static std::string InfoMapText(const std::string& link, bool isLocal);

    // Scene configuration
    Level defaultLevel;                   // behind the menu while nothing is chosen
    engine::Handle<engine::Node> toggle;  // the check mark

    // State: the stored choice
    std::string link;
    bool isLocal = true;

private:
    /// What names the building being played: its scene, or its download key; empty without a world.
    static std::string CurrentLink(bool& local);
    void ShowToggle(bool shown);
};

}  // namespace game
