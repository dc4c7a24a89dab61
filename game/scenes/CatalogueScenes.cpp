#include "game/scenes/CatalogueScenes.h"

namespace game {

std::filesystem::path FindContentFolder() { return {}; }
CatalogueScenesResult RegisterCatalogueScenes(const std::filesystem::path&) { return {}; }
}  // namespace game
