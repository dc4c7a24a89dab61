#pragma once
// The level scenes of the shipped worlds: every world of content/catalogue.json gets its level
// scene registered under the world's scene name, built from its building file.

#include "game/levels/World.h"

#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct CatalogueScenesResult {
    std::vector<World> worlds;          // the catalogue's worlds, in file order
    std::vector<std::string> problems;  // one line a problem: catalogue or building file, path, message
};

/// The content folder: the setting VELMORA_CONTENT_DIR when set, else "content" next to the
/// executable or one of its parent folders; empty when none is found.
std::filesystem::path FindContentFolder();

/// Loads the catalogue and every world's building and registers the level scenes. A world whose
/// building cannot be read is reported and left unregistered; the others still are.
CatalogueScenesResult RegisterCatalogueScenes(const std::filesystem::path& contentFolder);

}  // namespace game
