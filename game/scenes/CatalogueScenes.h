#pragma once
// The level scenes of the shipped worlds: every world of content/catalogue.json gets its level
// scene registered under the world's scene name, built from its building file.

#include "game/levels/DisplayWorld.h"
#include "game/levels/World.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The world a first-time player learns in; finishing it finishes the first tutorial.
inline constexpr std::string_view TutorialWorldId = "tutorial";

struct CatalogueScenesResult {
    Catalogue catalogue;                    // ages, the tutorial level and the menu's preview
    std::vector<World> worlds;              // the catalogue's worlds, in file order
    std::vector<std::string> problems;      // one line a problem: catalogue or building file, path, message
    std::vector<BigMapPiece> bigMapPieces;  // the big map's building seen from above
};

/// The content folder: the setting VELMORA_CONTENT_DIR when set, else "content" next to the
/// executable or one of its parent folders; empty when none is found.
std::filesystem::path FindContentFolder();

/// Loads the catalogue and every world's building and registers the level scenes. A world whose
/// building cannot be read is reported and left unregistered; the others still are. The tutorial
/// world's scene also carries what marks the first tutorial as finished.
CatalogueScenesResult RegisterCatalogueScenes(const std::filesystem::path& contentFolder);

/// Everything a launch needs: the level scenes as above, "Main Scene", the start-up scene (which
/// opens the catalogue's tutorial level on a first launch) and "Menu" listing the catalogue.
CatalogueScenesResult RegisterGameScenes(const std::filesystem::path& contentFolder);

}  // namespace game
