#pragma once
// HouseGenerator: turns the level's building model into a puzzle when the scene starts. It takes
// the world's identity from the level manager, asks the tray for one tab per section and one
// thumbnail per unplaced part, hides what is not placed yet, restores what the player placed on an
// earlier visit, gives every section but the main one its own turning control, and records each
// placement in the saved list named after the world.

#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "game/building/House.h"
#include "game/core/Direction.h"
#include "game/core/SceneSingleton.h"
#include "game/levels/IChallenge.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class Material;
class Node;
}  // namespace engine

namespace game {

class ObjectID;

class HouseGenerator : public SceneSingleton<HouseGenerator>, public IChallenge {
public:
    /// Starts before every other component, so the tray finds `ids` and `path` ready.
    static constexpr int ExecutionOrder = -100;
    static constexpr std::string_view DefaultSeed = "Seed";
    /// Tag of a section's fixed scenery: never a part, always visible.
    static constexpr std::string_view AssemblyTag = "Assembly";

    void OnCreate() override;
    void OnStart() override;

    /// Adds the placed part's identifier to objectUnlocked and saves the whole list. The list
    /// written holds every identifier the save file held as well, so a save never shortens it (a
    /// visit that did not restore the saved parts adds to them). A save that fails, or a save file
    /// that cannot be read (it is then left as it is), keeps the placement in memory for the next
    /// save, and the level's save notice is shown once per run of failures.
    void SaveId(int id);
    /// Big-map levels only: appends the placed part's node name to the "_big_map" list.
    void SaveName(const std::string& n);
    /// Deletes the saved list; the restart button calls it before the level reloads. It is the one
    /// way the list gets shorter.
    void DeleteFileSave();
    /// The identifiers the save file holds, as last read or written by this level without the
    /// unknown and repeated ones; empty when there is no list or it cannot be read.
    std::vector<int32_t> SavedParts() const;
    /// Challenge levels do not carry placed parts over.
    void InitChallenge();
    void TimeOut() override;

    // --- Authoring operations (preparing a model, not used in play) ---
    /// Numbers every identity on an active node under the generator 0, 1, 2... depth first.
    void AutoId();
    /// Gives every counted part of section `targetPart` without an identity one, numbered from 1,
    /// with a drawn facing.
    void InitID();
    void ClearBoxCollider();
    void ClearID();

    // Scene configuration
    engine::Handle<House> house;
    std::string seed{DefaultSeed};
    float sizeBox = 1;                               // edge of the hit box given to a part without one, metres
    std::shared_ptr<engine::Material> fadeMaterial;  // hint ghosts' material, shared by every part
    int32_t targetPart = 0;                          // section used by InitID and ClearID
    Direction completeDirection = Direction::S;

    // Play state
    std::vector<HousePart> parts;
    engine::Random random{engine::StableHash(DefaultSeed)};
    int32_t index = 0;
    std::vector<engine::Handle<ObjectID>> ids;  // every part, placed or not, in discovery order
    std::string path;                           // the world's iD: names the saved list and the level's keys
    std::optional<std::vector<int32_t>> objectUnlocked;

private:
    void LoadPlacedParts();
    /// Drops identifiers that match no part, and repeats, from the lists read at start.
    void LeaveOutUnknownParts();
    /// The stored list without unknown and repeated identifiers (logged); throws when unreadable.
    std::vector<int32_t> ReadSavedParts(bool logLeftOut) const;
    void WritePlacedParts();
    void ReportSaveFailure();
    void CreateTabsAndThumbnails();
    void ShowPreview();
    void Generator(engine::Node& target, float size);
    void Add(engine::Node& t, float size);
    void SplitHouse();
    void InitObjectID();
    void ResetRotation();
    bool IsPlaced(int32_t id) const;

    bool preview = false;                               // a menu background: nothing of the puzzle runs
    std::unordered_set<int32_t> placedAtStart;          // objectUnlocked as loaded, for quick look-ups
    std::unordered_set<int32_t> knownParts;             // the identifier of every part of the building
    std::optional<std::vector<int32_t>> loadedAtStart;  // the save file's list as read at start
    // What the save file holds (empty: no file); nullopt while it cannot be read.
    std::optional<std::vector<int32_t>> onDisk;
    bool saveFailing = false;  // the last save failed; the notice was shown for this run of failures
};

}  // namespace game
