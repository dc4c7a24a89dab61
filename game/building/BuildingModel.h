#pragma once
// A building as authored: one JSON file under content/buildings/ (format in docs/building-format.md).
// The loader reads it into these records and checks it whole, reporting every problem with the
// file name and the JSON path; the level scene is built from the records.

#include "engine/core/Math.h"
#include "game/core/Direction.h"
#include "game/core/JsonFields.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// One primitive mesh of a node: shape, placement relative to the node, colours.
struct MeshRecord {
    std::string shape = "box";  // box, wedge (a gable roof, ridge along x), cylinder, cone, plane, quad
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};  // Euler degrees
    engine::Vec3 scale{1.0f};
    engine::Color color{1, 1, 1, 1};
    std::optional<engine::Color> emission;
    std::optional<engine::Color> lit;  // emission in the lit finished model (windows, lamps)

    bool operator==(const MeshRecord&) const = default;
};

/// A plain node: name, tag, local placement, meshes and child nodes.
struct NodeRecord {
    std::string name;
    std::string tag = "Untagged";
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};
    engine::Vec3 scale{1.0f};
    std::vector<MeshRecord> meshes;
    std::vector<NodeRecord> children;

    bool operator==(const NodeRecord&) const = default;
};

struct AnotherDirectionRecord {
    int iD = 0;
    Direction direction = Direction::N;

    bool operator==(const AnotherDirectionRecord&) const = default;
};

/// The authored values of a part's identity.
struct PartIdRecord {
    int iD = 0;
    Direction direction = Direction::None;
    bool allDirection = false;
    bool oppositeDirection = false;
    std::vector<AnotherDirectionRecord> customDir;
    std::vector<int> targets;  // identifiers of the parts this part unlocks
    bool defaultLock = false;
    bool water = false;
    float scale = 0;
    float size = 0;
    float sizeDeltaX = 0;

    bool operator==(const PartIdRecord&) const = default;
};

/// One placeable part: its node, its identity (absent: numbered at play) and the placeholders that
/// mark its empty spot until it is placed.
struct PartRecord {
    NodeRecord node;
    std::optional<PartIdRecord> id;
    std::vector<NodeRecord> masks;

    bool operator==(const PartRecord&) const = default;
};

/// One building section (one tray tab). The last section is the main one.
struct SectionRecord {
    std::string name;
    float size = 1;
    engine::Vec3 position{0.0f};
    std::vector<NodeRecord> scenery;  // fixed pieces of the section, never parts
    std::vector<PartRecord> parts;

    bool operator==(const SectionRecord&) const = default;
};

struct BuildingModel {
    std::string name;
    std::string seed = "Seed";
    float sizeBox = 1;
    Direction completeDirection = Direction::S;
    float cameraSize = 6;  // orthographic half-height that frames the building
    engine::Vec3 cameraTarget{0.0f, 2.0f, 0.0f};
    std::vector<NodeRecord> ground;  // scenery around the building, outside every section
    std::vector<SectionRecord> sections;
    // The finished models. When a file leaves them out, both are the assembled building; the lit
    // one shows every mesh's "lit" emission.
    std::vector<NodeRecord> built;      // the finished model, lit
    std::vector<NodeRecord> demoBuilt;  // the finished model before it is lit

    bool operator==(const BuildingModel&) const = default;
};

using BuildingProblem = JsonProblem;

struct BuildingLoadResult {
    std::optional<BuildingModel> model;  // present only when there is no problem
    std::vector<BuildingProblem> problems;
};

/// Reads and checks a model from JSON text. A file with no problem is read on a quick road (a
/// parser that builds no tree of maps); every other is read by CheckBuildingModel.
BuildingLoadResult ParseBuildingModel(const std::string& text);
/// The checked reader alone: every problem of the file, each at its JSON path. Gives what
/// ParseBuildingModel gives, more slowly.
BuildingLoadResult CheckBuildingModel(const std::string& text);
BuildingLoadResult LoadBuildingModel(const std::filesystem::path& file);
/// "file: path: message", one line a problem.
std::string FormatProblems(const std::filesystem::path& file, const std::vector<BuildingProblem>& problems);

}  // namespace game
