#pragma once
// A world: one building of the catalogue, with what the game needs to show, sell, open and play
// it. The level manager holds a copy of the world being played.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

/// A level asset: one world record under the asset's name.
struct Level {
    std::string name;
    World world;
};

/// The worlds of one age, in display order. The tables named NormalBuilding and PopularBuilding
/// keep their worlds' authored part randomisation; the others follow the remote switch.
struct LevelTable {
    static constexpr std::string_view NormalBuilding = "Normal Building";
    static constexpr std::string_view PopularBuilding = "Popular Building";

    std::string name;
    std::vector<Level> worlds;
    bool randomElementAllCountry = false;

    int Count() const { return static_cast<int>(worlds.size()); }
    /// One level picked uniformly by the random source; nullptr for an empty table.
    const Level* GetRandomWorld() const;
};

/// A group of worlds in the menu's world list.
struct Age {
    std::string name = "New Age";  // lower-cased with "_" for spaces: the phrase key of its header
    LevelTable levelTable;
    int32_t needToUnlock = 0;  // completed worlds of the previous age from which this one opens
    bool isUnLock = false;     // true while the age is still closed (refreshed at every menu load)
    bool isComingSoon = false;
    bool isNew = false;
    std::string tile;    // header background picture
    std::string avatar;  // header icon

    /// Number of completed worlds of the age.
    int32_t isDone() const;
};

/// The whole authored catalogue: the ages of the menu, the level the first launch plays, the
/// building behind the menu when the player has chosen none and the big map of the 'Journey' page
/// (none when its world has no iD).
struct Catalogue {
    std::vector<Age> ages;
    std::string defaultImage;     // shown while a finished picture is loading
    std::string comingSoonImage;  // header icon of a coming-soon age
    Level tutorial;
    Level preview;
    Level bigMap;
};

struct CatalogueLoadResult {
    Catalogue catalogue;
    std::vector<World> worlds;          // every distinct world: the ages' worlds in order, then the tutorial
    std::vector<std::string> problems;  // "file: path: message"
};

/// Reads content/catalogue.json: {"ages": [Age, ...], "tutorial": Level, "preview": Level,
/// "bigMap": Level, "defaultImage", "comingSoonImage"}; every problem is reported with its JSON path. A document
/// with a bare {"worlds": [World, ...]} instead of ages reads as one age holding those worlds. A
/// world whose iD the save store could not keep is left out; no two worlds may share an iD.
CatalogueLoadResult LoadCatalogue(const std::filesystem::path& file);
/// The price kind's lower-case name: "free", "coin", "diamond", "video", "dailyreward", "comingsoon".
std::string PriceTypeName(PriceType type);
const World* FindWorld(const std::vector<World>& worlds, const std::string& iD);

}  // namespace game
