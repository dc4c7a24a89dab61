#pragma once
// Save-file and preference keys owned by building play: a building's placed parts, its completion
// mark and best time, and the zoom hint. Keys built from a world's iD insert it as it is.

#include <string>
#include <string_view>

namespace game {

/// HouseGenerator: the identifiers of the parts placed so far are saved under the world's iD; a
/// big-map level saves the node names of the pieces built so far under iD + "_big_map".
struct HouseGeneratorSaveKey {
    static constexpr std::string_view BigMapSuffix = "_big_map";
    static std::string PlacedParts(std::string_view worldId) { return std::string(worldId); }
    static std::string BigMapPieces(std::string_view worldId) { return std::string(worldId).append(BigMapSuffix); }
};

/// Inventory (the parts tray): the world's iD is set to 1 when the building is completed (its mere
/// presence also cancels the coin reward on replay); "time_" + iD holds the best time in seconds.
struct InventoryPrefKey {
    static constexpr std::string_view BestTimePrefix = "time_";
    static std::string Completed(std::string_view worldId) { return std::string(worldId); }
    static std::string BestTime(std::string_view worldId) { return std::string(BestTimePrefix).append(worldId); }
};

/// GameManger: 1 once the zoom hint has been shown.
struct GameMangerPrefKey {
    static constexpr std::string_view ZoomHintShown = "Tutorial2";
};

}  // namespace game
