#pragma once
// ListWorld: the menu's catalogue. Each time the menu scene is loaded it refreshes, from the stored
// completion marks and the remote randomisation switch, every world's done flag, every age's
// closed flag and every world's part randomisation, and counts the completed worlds for the level
// manager.

#include "game/levels/World.h"

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace game {

class ListWorld : public engine::Component {
public:
    static constexpr int TargetFrameRate = 60;

    /// The catalogue load: runs when the component is created.
    void OnCreate() override;
    /// The catalogue load itself, also for a component whose ages were set after its creation.
    void Refresh();

    /// Published copies of the instance's pictures, read by the world cards and age headers.
    static std::string DefaultImage;
    static std::string ComingSoonImage;
    /// Identifiers of every completed world met in this run: never cleared, no duplicates.
    static std::vector<std::string> Id;
    /// For the test fixture and the level loader's reset of the game's statics.
    static void ResetShared();

    // Scene configuration
    std::vector<Age> ages;
    std::string defaultImage;
    std::string comingSoonImage;
};

}  // namespace game
