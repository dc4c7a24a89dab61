#pragma once
// LoadPreviewMap: the finished building behind the menu. It loads the building the player chose as
// the menu background (stored as {"link": scene, "isLocal": flag}), or the default one, on top of
// the menu with the level manager in preview mode, so the building shows finished and still.

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "game/levels/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LoadPreviewMap : public engine::Component {
public:
    static constexpr std::string_view UnknownLinkLine = "menu background '{0}' is no building of the catalogue";
    static constexpr std::string_view NoDownloadsLine = "menu background '{0}' is a download: not shown yet";

    void OnStart() override;

    // Scene configuration
    Level defaultLevel;
    std::vector<std::string> buildingScenes;  // the built-in level scenes a stored choice may name

    // State: what was chosen
    std::string link;
    bool isLocal = true;

private:
    void Choose();
    engine::Routine Load(std::string scene);
};

}  // namespace game
