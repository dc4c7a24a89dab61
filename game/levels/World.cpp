/*
 * Loads the catalogue of ages, levels and worlds from a JSON file and gathers what is wrong with
 * it as lines of text. LoadCatalogue opens and parses the file, then ReadCatalogue walks it with
 * one Reader, going from age to level to world. Each record collects its problems in a list of its
 * own, which the Reader passes on to the result with the file's name in front. A world that is
 * kept also goes into the result's flat list, where the tutorial, preview and big map can be
 * looked up by iD. Most problems do not end the load, so a caller can receive both a catalogue and
 * problems.
 */
#include "game/levels/World.h"

#include "engine/core/Random.h"
#include "game/building/BuildingKeys.h"
#include "game/core/JsonFields.h"
#include "game/economy/SaveSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>

namespace game {
namespace {

using Json = nlohmann::json;

// Reads an enum stored as a number, whose values must run from 0 to maximum without gaps. The
// number starts as the member's current value, and one out of range is reported and not stored:
// with a maximum of 5, a 6 leaves the member as it was.
template <class E>
void ReadEnum(JsonFields& fields, const Json& object, const std::string& path, const std::string& key, E& out,
              int maximum) {
    int value = static_cast<int>(out);
    fields.Int(object, path, key, value);
    if (value < 0 || value > maximum)
        fields.Problem(JsonFields::Child(path, key), fmt::format("{} is not one of 0..{}", value, maximum));
    else
        out = static_cast<E>(value);
}

/// The world's progress is saved under its iD (a big-map level's pieces also under iD + "_big_map"):
/// false, with a problem, when the save store could not keep those keys.
bool HasSaveableKeys(const World& w, const std::string& path, JsonFields& fields) {
    const std::string iDPath = JsonFields::Child(path, "iD");
    if (w.iD.empty()) {
        fields.Problem(iDPath, "every world needs an identifier");
        return false;
    }
    const std::string shown = JsonFields::Excerpt(Json(w.iD));
    if (!SaveSystem::IsSaveableKey(w.iD)) {
        fields.Problem(iDPath, fmt::format("{} cannot name a save file: {}", shown, SaveSystem::SaveableKeyRule));
        return false;
    }
    // The pieces are saved under a longer key, so an iD that passed on its own is checked again
    // with the suffix added.
    if (w.levelType == LevelType::BigMap && !SaveSystem::IsSaveableKey(HouseGeneratorSaveKey::BigMapPieces(w.iD))) {
        fields.Problem(iDPath, fmt::format("{} + \"{}\" (the big-map pieces) cannot name a save file: {}", shown,
                                           HouseGeneratorSaveKey::BigMapSuffix, SaveSystem::SaveableKeyRule));
        return false;
    }
    return true;
}

World ReadWorld(const Json& j, const std::string& path, JsonFields& fields) {
    World w;
    // This list has to name each field read below. A field added to one and not the other would be
    // reported as unknown or never read.
    fields.AllowOnly(
        j, path,
        {"price",           "nameOfWorld", "isDone",  "iD",     "scene",      "priceType",   "unfinished", "finish",
         "imageFinishPath", "info",        "reward",  "bg",     "isLocal",    "tile",        "linkScene",  "isShowName",
         "randomElement",   "levelType",   "seconds", "minute", "indexLevel", "levelString", "building"});
    fields.Int(j, path, "price", w.price);
    fields.String(j, path, "nameOfWorld", w.nameOfWorld);
    fields.Bool(j, path, "isDone", w.isDone);
    fields.String(j, path, "iD", w.iD);
    fields.String(j, path, "scene", w.scene);
    // The highest price type; PriceTypeName holds six names for the values 0 to 5, so a new type
    // means changing both.
    ReadEnum(fields, j, path, "priceType", w.priceType, 5);
    fields.String(j, path, "unfinished", w.unfinished);
    fields.String(j, path, "finish", w.finish);
    fields.String(j, path, "imageFinishPath", w.imageFinishPath);
    fields.String(j, path, "info", w.info);
    fields.Int(j, path, "reward", w.reward);
    fields.String(j, path, "bg", w.bg);
    fields.Bool(j, path, "isLocal", w.isLocal);
    fields.String(j, path, "tile", w.tile);
    fields.String(j, path, "linkScene", w.linkScene);
    fields.Bool(j, path, "isShowName", w.isShowName);
    fields.Bool(j, path, "randomElement", w.randomElement);
    ReadEnum(fields, j, path, "levelType", w.levelType, 2);
    fields.Int(j, path, "seconds", w.seconds);
    fields.Int(j, path, "minute", w.minute);
    fields.Int(j, path, "indexLevel", w.indexLevel);
    fields.String(j, path, "levelString", w.levelString);
    fields.String(j, path, "building", w.building);
    return w;
}

/// Collects the problems of one document with the file's name in front.
class Reader {
public:
    Reader(const std::filesystem::path& from, CatalogueLoadResult& into) : file(from.string()), result(into) {}

    /// A world record at path; kept (and listed in the result's worlds) when its progress can be saved
    /// and its iD is its own.
    std::optional<World> ReadWorldAt(const Json& entry, const std::string& path) {
        if (!entry.is_object()) {
            Add(path, "expected an object");
            return std::nullopt;
        }
        // The list belongs to this record alone. JsonFields fills it with bare paths and messages,
        // and AddAll puts the file's name in front once the record has been checked.
        std::vector<JsonProblem> problems;
        JsonFields fields(problems);
        World world = ReadWorld(entry, path, fields);
        // A world whose progress could not be saved is left out: every placement in it would fail.
        const bool saveable = HasSaveableKeys(world, path, fields);
        // The test on saveable comes first, so a world that is left out does not claim its iD. A
        // failed emplace keeps the earlier entry, which is why the message can give the path where
        // the iD was first used.
        if (saveable && !seen.emplace(world.iD, path).second)
            fields.Problem(
                JsonFields::Child(path, "iD"),
                fmt::format("{} is already used by {}", JsonFields::Excerpt(Json(world.iD)), seen[world.iD]));
        AddAll(problems);
        if (!saveable) return std::nullopt;
        // The list gets its own copy, separate from the one returned for the level, so a later
        // change to one does not reach the other.
        result.worlds.push_back(world);
        return world;
    }

    /// A level asset {"name", "world"} at path; nothing when its world is left out.
    std::optional<Level> ReadLevelAt(const Json& entry, const std::string& path) {
        std::vector<JsonProblem> problems;
        JsonFields fields(problems);
        if (!fields.IsObject(entry, path)) {
            AddAll(problems);
            return std::nullopt;
        }
        Level level;
        fields.AllowOnly(entry, path, {"name", "world"});
        fields.String(entry, path, "name", level.name);
        // Handed on before the world is read, so the level's own problems come ahead of those of
        // its world.
        AddAll(problems);
        if (!entry.contains("world")) {
            Add(path, "a level needs its \"world\"");
            return std::nullopt;
        }
        // Reports its own problems, so an empty return needs no further message here.
        std::optional<World> world = ReadWorldAt(entry["world"], JsonFields::Child(path, "world"));
        if (!world) return std::nullopt;
        level.world = std::move(*world);
        return level;
    }

    // An age is returned whatever the entry holds: one that is not an object gives a default age
    // and a problem. Ages are therefore not dropped, and their order in the catalogue follows the
    // file, unlike levels, which are skipped when their world is left out.
    Age ReadAgeAt(const Json& entry, const std::string& path) {
        Age age;
        std::vector<JsonProblem> problems;
        JsonFields fields(problems);
        if (!fields.IsObject(entry, path)) {
            AddAll(problems);
            return age;
        }
        fields.AllowOnly(entry, path,
                         {"name", "levelTable", "needToUnlock", "isUnLock", "isComingSoon", "isNew", "tile", "avatar"});
        fields.String(entry, path, "name", age.name);
        fields.Int(entry, path, "needToUnlock", age.needToUnlock);
        if (age.needToUnlock < 0)
            fields.Problem(JsonFields::Child(path, "needToUnlock"), fmt::format("{} is below 0", age.needToUnlock));
        fields.Bool(entry, path, "isUnLock", age.isUnLock);
        fields.Bool(entry, path, "isComingSoon", age.isComingSoon);
        fields.Bool(entry, path, "isNew", age.isNew);
        fields.String(entry, path, "tile", age.tile);
        fields.String(entry, path, "avatar", age.avatar);
        const std::string tablePath = JsonFields::Child(path, "levelTable");
        if (entry.contains("levelTable") && fields.IsObject(entry["levelTable"], tablePath)) {
            const Json& table = entry["levelTable"];
            fields.AllowOnly(table, tablePath, {"name", "worlds", "randomElementAllCountry"});
            fields.String(table, tablePath, "name", age.levelTable.name);
            fields.Bool(table, tablePath, "randomElementAllCountry", age.levelTable.randomElementAllCountry);
            const std::string worldsPath = JsonFields::Child(tablePath, "worlds");
            if (table.contains("worlds") && fields.IsArray(table["worlds"], worldsPath)) {
                // The age's problems go out before those of its levels. The list must then be
                // cleared, or the AddAll at the end of the method would report them twice.
                AddAll(problems);
                problems.clear();
                const Json& levels = table["worlds"];
                // The path uses the position in the file, which can differ from the position in
                // the table: if entry 1 of three is left out, entry 2 lands at index 1.
                for (std::size_t i = 0; i < levels.size(); ++i)
                    if (std::optional<Level> level = ReadLevelAt(levels[i], JsonFields::Index(worldsPath, i)))
                        age.levelTable.worlds.push_back(std::move(*level));
            }
        }
        AddAll(problems);
        return age;
    }

    // Gives lines of the form file, path, message, such as "levels.json: $.worlds[3]: expected an
    // object".
    void Add(const std::string& path, const std::string& message) {
        result.problems.push_back(fmt::format("{}: {}: {}", file, path, message));
    }
    void AddAll(const std::vector<JsonProblem>& problems) {
        for (const JsonProblem& p : problems) Add(p.path, p.message);
    }

private:
    std::string file;
    // Held by reference, so the result must outlive the Reader.
    CatalogueLoadResult& result;
    // Covers the whole document, since one Reader serves the load; the same iD in two different
    // ages is noticed as well.
    std::map<std::string, std::string> seen;  // iD -> path of the world that has it
};

// Fills the catalogue in a fixed order: the ages and their worlds first, then the three single
// levels, because these may name a world by its iD and the search covers just the worlds read so
// far.
void ReadCatalogue(const Json& json, Reader& reader, CatalogueLoadResult& result) {
    Catalogue& catalogue = result.catalogue;
    std::vector<JsonProblem> problems;
    JsonFields fields(problems);
    fields.AllowOnly(json, "$", {"ages", "worlds", "tutorial", "preview", "bigMap", "defaultImage", "comingSoonImage"});
    fields.String(json, "$", "defaultImage", catalogue.defaultImage);
    fields.String(json, "$", "comingSoonImage", catalogue.comingSoonImage);
    // These two checks are here to report a wrong type. The blocks below test the type again and
    // skip a value that is not an array.
    if (json.contains("worlds")) fields.IsArray(json["worlds"], "$.worlds");
    if (json.contains("ages")) fields.IsArray(json["ages"], "$.ages");
    reader.AddAll(problems);
    if (json.contains("worlds") && json["worlds"].is_array()) {
        // A bare list of worlds: one age holding them.
        Age age;
        const Json& worlds = json["worlds"];
        // Braced initialisers run from left to right, so the name is copied before the world is
        // moved away. Keep that order if this is rewritten.
        for (std::size_t i = 0; i < worlds.size(); ++i)
            if (std::optional<World> world = reader.ReadWorldAt(worlds[i], fmt::format("$.worlds[{}]", i)))
                age.levelTable.worlds.push_back(Level{world->nameOfWorld, std::move(*world)});
        catalogue.ages.push_back(std::move(age));
    }
    // A document may have both arrays; the age built from the bare list then comes first, and
    // ages[0] lands at index 1.
    if (json.contains("ages") && json["ages"].is_array()) {
        const Json& ages = json["ages"];
        for (std::size_t i = 0; i < ages.size(); ++i)
            catalogue.ages.push_back(reader.ReadAgeAt(ages[i], fmt::format("$.ages[{}]", i)));
    }
    // The order matters to entries given as an iD: a preview can name a world written out under
    // the tutorial, but not one that appears only under the big map.
    for (auto [key, level] : {std::pair{"tutorial", &catalogue.tutorial}, std::pair{"preview", &catalogue.preview},
                              std::pair{"bigMap", &catalogue.bigMap}}) {
        if (!json.contains(key)) continue;
        const Json& entry = json[key];
        // The menu's preview is usually a world of an age: naming its iD is enough.
        if (entry.is_string()) {
            // The pointer leads into the result's list, which may move when another world is
            // added, so the world is copied out at once.
            if (const World* world = FindWorld(result.worlds, entry.get<std::string>()))
                *level = Level{world->nameOfWorld, *world};
            else
                reader.Add(JsonFields::Child("$", key),
                           fmt::format("no world has the iD {}", JsonFields::Excerpt(entry)));
            continue;
        }
        // When nothing could be read, the catalogue's level keeps its default, and the reason has
        // already been reported.
        if (std::optional<Level> read = reader.ReadLevelAt(entry, JsonFields::Child("$", key))) *level = *read;
    }
}

}  // namespace

// Returns null for an empty table, where there is no index to draw. The pointer leads into the
// table's own vector, so it lasts only until that vector changes.
const Level* LevelTable::GetRandomWorld() const {
    if (worlds.empty()) return nullptr;
    return &worlds[static_cast<std::size_t>(engine::Rng::Range(0, Count()))];
}

// Despite its name this is a count, not a yes or no: two finished worlds out of three give 2. It
// reads the flags of the table's own copies of the worlds.
int32_t Age::isDone() const {
    return static_cast<int32_t>(std::count_if(levelTable.worlds.begin(), levelTable.worlds.end(),
                                              [](const Level& level) { return level.world.isDone; }));
}

// A file that cannot be opened or parsed, or that has neither array, gives an empty catalogue with
// a problem saying why. Otherwise reading goes on past bad records, so an empty problem list is
// the sign of a full load.
CatalogueLoadResult LoadCatalogue(const std::filesystem::path& file) {
    CatalogueLoadResult result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.problems.push_back(fmt::format("{}: cannot open the file", file.string()));
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<JsonProblem> parseProblems;
    const std::optional<Json> parsed = JsonFields(parseProblems).Parse(text.str());
    for (const JsonProblem& p : parseProblems)
        result.problems.push_back(fmt::format("{}: {}: {}", file.string(), p.path, p.message));
    if (!parsed) return result;
    const Json& json = *parsed;
    // The order of the tests matters: indexing a constant JSON value needs an object that has the
    // key. One proper array is enough to go on.
    const bool hasWorlds = json.is_object() && json.contains("worlds") && json["worlds"].is_array();
    const bool hasAges = json.is_object() && json.contains("ages") && json["ages"].is_array();
    if (!hasWorlds && !hasAges) {
        result.problems.push_back(
            fmt::format("{}: $: expected an object with a \"worlds\" array or an \"ages\" array", file.string()));
        return result;
    }
    Reader reader(file, result);
    ReadCatalogue(json, reader, result);
    return result;
}

// The names stand in the order of the enum's values. A value past the last name comes back as its
// number, so 8 gives "8".
std::string PriceTypeName(PriceType type) {
    static constexpr std::array<std::string_view, 6> Names{"free",  "coin",        "diamond",
                                                           "video", "dailyreward", "comingsoon"};
    const auto index = static_cast<std::size_t>(type);
    return index < Names.size() ? std::string(Names[index]) : std::to_string(index);
}

// Searches from the front, so the first match wins, and returns null if there is none. The pointer
// is valid while the caller's vector stays unchanged.
const World* FindWorld(const std::vector<World>& worlds, const std::string& iD) {
    for (const World& world : worlds)
        if (world.iD == iD) return &world;
    return nullptr;
}

}  // namespace game
