/*
 * Turns the JSON text of a building into a model, or into a list of problems that each carry a
 * path into the file. ParseBuildingModel tries the quick reader first and falls back to
 * CheckBuildingModel, where Reader walks the JSON from Building down through sections, parts and
 * nodes. Both roads end in CheckReferences, which needs the whole model because parts refer to one
 * another by iD. The model is handed out only when the problem list is empty, so a result never
 * holds a model together with problems.
 */
#include "game/building/BuildingModel.h"

#include "game/building/detail/BuildingRules.h"
#include "game/building/detail/QuickRead.h"
#include "game/core/JsonFields.h"
#include "game/economy/SaveSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace game {
namespace {

using Json = nlohmann::json;

using building_rules::ScaleRange;

/// Walks a building file with its path, collecting every problem instead of stopping at the first.
class Reader : public JsonFields {
public:
    using JsonFields::JsonFields;

    /// Reads the colour at path.key.
    bool ColorValue(const Json& v, const std::string& path, std::string_view key, engine::Color& out) {
        // The key serves only to name the place in a problem; the caller has already looked the
        // value up. On failure out is left as it was, so the record keeps its default.
        if (v.is_string())
            if (const std::optional<engine::Color> colour =
                    building_rules::ColourFromText(v.get_ref<const std::string&>())) {
                out = *colour;
                return true;
            }
        Problem(Child(path, key), fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found {}", Excerpt(v)));
        return false;
    }

    void DirectionValue(const Json& object, const std::string& path, std::string_view key, Direction& out) {
        const Json* field = Field(object, key);
        if (field == nullptr) return;
        const Json& v = *field;
        if (v.is_string())
            if (auto d = DirectionFromName(v.get_ref<const std::string&>())) {
                out = *d;
                return;
            }
        Problem(Child(path, key),
                fmt::format("expected one of \"N\", \"W\", \"S\", \"E\", \"None\", found {}", Excerpt(v)));
    }

    void Mesh(const Json& j, const std::string& path, MeshRecord& mesh) {
        if (!IsObject(j, path)) return;
        AllowOnly(j, path, {"shape", "position", "rotation", "scale", "color", "emission", "lit"});
        String(j, path, "shape", mesh.shape);
        if (!building_rules::IsShape(mesh.shape))
            Problem(Child(path, "shape"), fmt::format("unknown shape {}", Excerpt(Json(mesh.shape))));
        Vector(j, path, "position", mesh.position);
        Vector(j, path, "rotation", mesh.rotation);
        Vector(j, path, "scale", mesh.scale);
        InRange(mesh.scale, path, "scale", ScaleRange);
        if (const Json* color = Field(j, "color")) ColorValue(*color, path, "color", mesh.color);
        if (const Json* emission = Field(j, "emission")) {
            // Read into a local so that mesh.emission is assigned only when the colour parsed; a
            // bad value leaves it as it was.
            engine::Color value;
            if (ColorValue(*emission, path, "emission", value)) mesh.emission = value;
        }
        if (const Json* lit = Field(j, "lit")) {
            engine::Color value;
            if (ColorValue(*lit, path, "lit", value)) mesh.lit = value;
        }
    }

    // Shared by Node and Part. The caller checks the object and its allowed keys first, since a
    // part also takes "id" and "masks". Children go back through Nodes, List and Node, so nested
    // nodes are read by recursion.
    void NodeFields(const Json& j, const std::string& path, NodeRecord& node) {
        String(j, path, "name", node.name);
        if (node.name.empty()) Problem(Child(path, "name"), "every node needs a name");
        String(j, path, "tag", node.tag);
        Vector(j, path, "position", node.position);
        Vector(j, path, "rotation", node.rotation);
        Vector(j, path, "scale", node.scale);
        InRange(node.scale, path, "scale", ScaleRange);
        Nodes(j, path, "children", node.children);
        List(j, path, "meshes", node.meshes, &Reader::Mesh);
    }

    void Node(const Json& j, const std::string& path, NodeRecord& node) {
        if (!IsObject(j, path)) return;
        AllowOnly(j, path, {"name", "tag", "position", "rotation", "scale", "meshes", "children"});
        NodeFields(j, path, node);
    }

    /// Reads object[key], when present, as an array whose entries each go through readEntry.
    template <class T>
    void List(const Json& object, const std::string& path, std::string_view key, std::vector<T>& out,
              void (Reader::*readEntry)(const Json&, const std::string&, T&)) {
        const Json* field = Field(object, key);
        if (field == nullptr) return;
        const Json& list = *field;
        const std::string listPath = Child(path, key);
        if (!IsArray(list, listPath)) return;
        // Sized once up front, so each entry keeps the index it has in the file even when it is
        // faulty and stays at its defaults. CheckReferences builds its section and part paths from
        // those indexes. With three parts of which the second is not an object, out still holds
        // three records and the last is still parts[2].
        out.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) (this->*readEntry)(list[i], Index(listPath, i), out[i]);
    }

    void Nodes(const Json& object, const std::string& path, std::string_view key, std::vector<NodeRecord>& out) {
        List(object, path, key, out, &Reader::Node);
    }

    void Identity(const Json& j, const std::string& path, PartIdRecord& id) {
        if (!IsObject(j, path)) return;
        AllowOnly(j, path,
                  {"iD", "direction", "allDirection", "oppositeDirection", "customDir", "targets", "defaultLock",
                   "water", "scale", "size", "sizeDeltaX"});
        if (!j.contains("iD")) Problem(path, "an identity needs its \"iD\"");
        Int(j, path, "iD", id.iD);
        DirectionValue(j, path, "direction", id.direction);
        Bool(j, path, "allDirection", id.allDirection);
        Bool(j, path, "oppositeDirection", id.oppositeDirection);
        Bool(j, path, "defaultLock", id.defaultLock);
        Bool(j, path, "water", id.water);
        Float(j, path, "scale", id.scale);
        if (id.scale != 0) InRange(id.scale, path, "scale", ScaleRange);  // 0: no scale of its own
        Float(j, path, "size", id.size);
        Float(j, path, "sizeDeltaX", id.sizeDeltaX);
        const Json* targets = Field(j, "targets");
        if (targets != nullptr && IsArray(*targets, Child(path, "targets"))) {
            for (std::size_t i = 0; i < targets->size(); ++i) {
                const Json& t = (*targets)[i];
                if (const std::optional<int> target = IntValue(t))
                    id.targets.push_back(*target);
                else
                    Problem(Index(Child(path, "targets"), i), fmt::format("expected a part iD, found {}", Excerpt(t)));
            }
        }
        // On a const object, operator[] needs the key to be there, so contains is tested before
        // j["customDir"] is read.
        if (j.contains("customDir") && IsArray(j["customDir"], Child(path, "customDir"))) {
            for (std::size_t i = 0; i < j["customDir"].size(); ++i) {
                const std::string entryPath = Index(Child(path, "customDir"), i);
                const Json& entry = j["customDir"][i];
                AnotherDirectionRecord another;
                if (!IsObject(entry, entryPath)) continue;
                AllowOnly(entry, entryPath, {"iD", "direction"});
                // Both keys are required because an entry pairs a part's iD with a direction;
                // without this test a missing one would pass unnoticed as its default.
                if (!entry.contains("iD") || !entry.contains("direction"))
                    Problem(entryPath, "an entry needs \"iD\" and \"direction\"");
                Int(entry, entryPath, "iD", another.iD);
                DirectionValue(entry, entryPath, "direction", another.direction);
                id.customDir.push_back(another);
            }
        }
    }

    void Part(const Json& j, const std::string& path, PartRecord& part) {
        if (!IsObject(j, path)) return;
        AllowOnly(j, path, {"name", "tag", "position", "rotation", "scale", "meshes", "children", "id", "masks"});
        NodeFields(j, path, part.node);
        if (const Json* id = Field(j, "id")) {
            // Created before its fields are read, so a part with an "id" counts as having its own
            // iD even when the record is empty or faulty. CheckReferences numbers only the parts
            // without one, so a bad "id" does not shift the numbers of the parts after it.
            part.id.emplace();
            Identity(*id, Child(path, "id"), *part.id);
        }
        Nodes(j, path, "masks", part.masks);
    }

    void Section(const Json& j, const std::string& path, SectionRecord& section) {
        if (!IsObject(j, path)) return;
        AllowOnly(j, path, {"name", "size", "position", "scenery", "parts"});
        String(j, path, "name", section.name);
        if (section.name.empty()) Problem(Child(path, "name"), "every section needs a name");
        Float(j, path, "size", section.size);
        InRange(section.size, path, "size", ScaleRange);
        Vector(j, path, "position", section.position);
        Nodes(j, path, "scenery", section.scenery);
        List(j, path, "parts", section.parts, &Reader::Part);
    }

    void Building(const Json& j, BuildingModel& model) {
        const std::string path = "$";
        if (!IsObject(j, path)) return;
        AllowOnly(j, path,
                  {"name", "seed", "sizeBox", "completeDirection", "cameraSize", "cameraTarget", "ground", "sections",
                   "built", "demoBuilt"});
        String(j, path, "name", model.name);
        String(j, path, "seed", model.seed);
        // Played with no world, a building saves its progress under its seed.
        if (!SaveSystem::IsSaveableKey(model.seed))
            Problem(Child(path, "seed"), fmt::format("{} cannot name a save file: {}", Excerpt(Json(model.seed)),
                                                     SaveSystem::SaveableKeyRule));
        Float(j, path, "sizeBox", model.sizeBox);
        DirectionValue(j, path, "completeDirection", model.completeDirection);
        Float(j, path, "cameraSize", model.cameraSize);
        // Written as a negation so that NaN would fail as well as 0 and negative sizes.
        if (!(model.cameraSize > 0))
            Problem(Child(path, "cameraSize"), fmt::format("{} is not above 0", model.cameraSize));
        Vector(j, path, "cameraTarget", model.cameraTarget);
        Nodes(j, path, "ground", model.ground);
        Nodes(j, path, "built", model.built);
        Nodes(j, path, "demoBuilt", model.demoBuilt);
        if (!j.contains("sections")) {
            Problem(path, "a building needs \"sections\"");
            return;
        }
        List(j, path, "sections", model.sections, &Reader::Section);
        // List has already checked that the value is an array. The is_array test matters here
        // because nlohmann's empty() is also true for null, which would otherwise get this message
        // too.
        if (j["sections"].is_array() && j["sections"].empty())
            Problem(Child(path, "sections"), "a building needs at least one section");
    }
};

// Indexes count from 0: PartPath(0, 2) gives "$.sections[0].parts[2]", the third part of the first
// section.
std::string PartPath(std::size_t section, std::size_t part) {
    return fmt::format("$.sections[{}].parts[{}]", section, part);
}

/// Where a part's identifier comes from: its own "id" record, or the numbering at play.
struct Owner {
    std::size_t section;
    std::size_t part;
    bool numbered;

    // A numbered part has no iD field to point at, so its path stops at the part itself.
    std::string Path() const { return numbered ? PartPath(section, part) : PartPath(section, part) + ".id.iD"; }
};

/// Cross-checks between parts: unique identifiers (including the ones numbered at play),
/// references that name a part, and locked parts in reach of the tab that releases them. Paths are
/// written only for the problems found.
void CheckReferences(const BuildingModel& model, std::vector<BuildingProblem>& problems) {
    // The first pass gives every part its iD and remembers the first owner of each. It has to
    // finish before references are checked, because a part may name one that comes later in the
    // file. Parts without an "id" count 0, 1, 2 across all sections, and the count does not skip
    // iDs written in the file.
    std::unordered_map<int, Owner> owners;
    int nextIndex = 0;
    for (std::size_t s = 0; s < model.sections.size(); ++s) {
        for (std::size_t p = 0; p < model.sections[s].parts.size(); ++p) {
            const PartRecord& part = model.sections[s].parts[p];
            const Owner owner{s, p, !part.id.has_value()};
            const int iD = owner.numbered ? nextIndex++ : part.id->iD;
            // emplace leaves an existing entry alone, so later duplicates are all reported against
            // the first owner. Say parts 0 and 2 of the first section have no "id" and part 1 has
            // iD 1: part 0 gets 0, part 2 gets 1, and the problem at "$.sections[0].parts[2]"
            // names "$.sections[0].parts[1].id.iD" as the owner.
            auto [it, fresh] = owners.emplace(iD, owner);
            if (!fresh)
                problems.push_back({owner.Path(), fmt::format("iD {} {}is already used by {}", iD,
                                                              owner.numbered ? "(numbered automatically) " : "",
                                                              it->second.Path())});
        }
    }
    int locked = 0;
    for (std::size_t s = 0; s < model.sections.size(); ++s) {
        for (std::size_t p = 0; p < model.sections[s].parts.size(); ++p) {
            const PartRecord& part = model.sections[s].parts[p];
            if (!part.id) continue;
            const auto idPath = [s, p] { return PartPath(s, p) + ".id"; };
            for (std::size_t t = 0; t < part.id->targets.size(); ++t)
                if (!owners.count(part.id->targets[t]))
                    problems.push_back({fmt::format("{}.targets[{}]", idPath(), t),
                                        fmt::format("no part has iD {}", part.id->targets[t])});
            for (std::size_t c = 0; c < part.id->customDir.size(); ++c)
                if (!owners.count(part.id->customDir[c].iD))
                    problems.push_back({fmt::format("{}.customDir[{}].iD", idPath(), c),
                                        fmt::format("no part has iD {}", part.id->customDir[c].iD)});
            if (part.id->defaultLock) {
                ++locked;
                // Sections count from 0 and tabs from 1, while locked counts in file order across
                // all sections. A first locked part in section 0 gives tab 1 and locked 1, a
                // problem; in section 1 it gives tab 2 and passes. A second locked part in section
                // 1 gives tab 2 and locked 2, a problem again, and has to lie in section 2 or
                // later.
                const int tab = static_cast<int>(s) + 1;
                // Tab k releases the k-th locked part; lying in tab k itself it could never be placed,
                // so tab k could never be finished.
                if (tab <= locked)
                    problems.push_back(
                        {idPath() + ".defaultLock",
                         fmt::format("locked part number {} lies in tab {}; it is released when tab {} is "
                                     "finished, so it must lie in a later tab",
                                     locked, tab, locked)});
            }
        }
    }
}

}  // namespace

BuildingLoadResult ParseBuildingModel(const std::string& text) {
    // A file with nothing to report takes the quick road; any other is read again by the checked
    // reader, which names every problem.
    if (std::optional<BuildingModel> quick = detail::QuickReadBuilding(text)) {
        BuildingLoadResult result;
        // References between parts are checked on this road too. Problems found here are returned
        // as they are, without a second read, since CheckBuildingModel would run the same check.
        CheckReferences(*quick, result.problems);
        if (result.problems.empty()) result.model = std::move(quick);
        return result;
    }
    return CheckBuildingModel(text);
}

BuildingLoadResult CheckBuildingModel(const std::string& text) {
    BuildingLoadResult result;
    Reader reader(result.problems);
    const std::optional<Json> json = reader.Parse(text);
    if (!json) return result;
    BuildingModel model;
    reader.Building(*json, model);
    // Run even when fields had problems, so one pass names both kinds; a reference problem may
    // then only echo a field that could not be read.
    CheckReferences(model, result.problems);
    if (result.problems.empty()) result.model = std::move(model);
    return result;
}

BuildingLoadResult LoadBuildingModel(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        BuildingLoadResult result;
        result.problems.push_back({"$", "cannot open the file"});
        return result;
    }
    // Read in one piece into text of the file's size: a stream grown as it goes would allocate,
    // copy and free the text several times over for a large building. Whatever the size did not
    // cover (a file with no size, or one still being written) follows from the stream.
    std::string text;
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (!sizeError) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cut to the bytes that arrived. If the size said 10 and the file has since shrunk to 6,
        // the text would otherwise end in four NUL characters.
        text.resize(static_cast<std::size_t>(in.gcount()));
        in.clear();
    }
    std::ostringstream rest;
    // When nothing is left to read, this insertion sets failbit on rest, which changes nothing
    // here: str() still returns an empty text.
    rest << in.rdbuf();
    text += std::move(rest).str();
    return ParseBuildingModel(text);
}

// Gives one line per problem, each ending in a newline, such as "house.json: $: cannot open the
// file"; an empty list gives an empty string.
std::string FormatProblems(const std::filesystem::path& file, const std::vector<BuildingProblem>& problems) {
    std::string out;
    for (const BuildingProblem& problem : problems)
        out += fmt::format("{}: {}: {}\n", file.string(), problem.path, problem.message);
    return out;
}

}  // namespace game
