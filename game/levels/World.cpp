#include "game/levels/World.h"

#include "game/building/BuildingKeys.h"
#include "game/core/JsonFields.h"
#include "game/economy/SaveSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace game {
namespace {

using Json = nlohmann::json;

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
    if (w.levelType == LevelType::BigMap && !SaveSystem::IsSaveableKey(HouseGeneratorSaveKey::BigMapPieces(w.iD))) {
        fields.Problem(iDPath, fmt::format("{} + \"{}\" (the big-map pieces) cannot name a save file: {}", shown,
                                           HouseGeneratorSaveKey::BigMapSuffix, SaveSystem::SaveableKeyRule));
        return false;
    }
    return true;
}

World ReadWorld(const Json& j, const std::string& path, JsonFields& fields) {
    World w;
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

}  // namespace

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
    if (!json.is_object() || !json.contains("worlds") || !json["worlds"].is_array()) {
        result.problems.push_back(fmt::format("{}: $: expected an object with a \"worlds\" array", file.string()));
        return result;
    }
    std::map<std::string, std::string> seen;
    for (std::size_t i = 0; i < json["worlds"].size(); ++i) {
        const std::string path = fmt::format("$.worlds[{}]", i);
        const Json& entry = json["worlds"][i];
        if (!entry.is_object()) {
            result.problems.push_back(fmt::format("{}: {}: expected an object", file.string(), path));
            continue;
        }
        std::vector<JsonProblem> problems;
        JsonFields fields(problems);
        World world = ReadWorld(entry, path, fields);
        // A world whose progress could not be saved is left out: every placement in it would fail.
        const bool saveable = HasSaveableKeys(world, path, fields);
        if (saveable && !seen.emplace(world.iD, path).second)
            fields.Problem(
                JsonFields::Child(path, "iD"),
                fmt::format("{} is already used by {}", JsonFields::Excerpt(Json(world.iD)), seen[world.iD]));
        for (const JsonProblem& p : problems)
            result.problems.push_back(fmt::format("{}: {}: {}", file.string(), p.path, p.message));
        if (saveable) result.worlds.push_back(std::move(world));
    }
    return result;
}

const World* FindWorld(const std::vector<World>& worlds, const std::string& iD) {
    for (const World& world : worlds)
        if (world.iD == iD) return &world;
    return nullptr;
}

}  // namespace game
