#pragma once
// A world: one building of the catalogue, with what the game needs to show, sell, open and play
// it. The level manager holds a copy of the world being played.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class LevelType : int32_t { None = 0, Challenge = 1, BigMap = 2 };
enum class PriceType : int32_t { Free = 0, Coin = 1, Diamond = 2, Video = 3, DailyReward = 4, ComingSoon = 5 };

struct World {
    int32_t price = 0;
    std::string nameOfWorld = "new World";
    bool isDone = false;
    std::string iD;
    std::string scene;  // level scene built into the game
    PriceType priceType = PriceType::Free;
    std::string unfinished;       // picture of the unfinished building (asset key)
    std::string finish;           // picture of the finished building, filled at run time
    std::string imageFinishPath;  // downloadable key of the finished picture
    std::string info;
    int32_t reward = 0;
    std::string bg;  // downloadable key of the background music
    bool isLocal = true;
    std::string tile;  // phrase key of the display name
    std::string linkScene;
    bool isShowName = true;
    bool randomElement = false;
    LevelType levelType = LevelType::None;
    int32_t seconds = 0;
    int32_t minute = 0;
    int32_t indexLevel = 0;
    std::string levelString;
    std::string building;  // building model file under content/buildings/ that the level scene shows

    World ShallowCopy() const { return *this; }
};

struct CatalogueLoadResult {
    std::vector<World> worlds;
    std::vector<std::string> problems;  // "path: message"
};

/// Reads content/catalogue.json: {"worlds": [World, ...]}; every problem is reported. A world whose
/// iD the save store could not keep is left out.
CatalogueLoadResult LoadCatalogue(const std::filesystem::path& file);
const World* FindWorld(const std::vector<World>& worlds, const std::string& iD);

}  // namespace game
