#include "game/levels/World.h"

#include "game/core/JsonFields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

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

World ReadWorld(const Json& j, const std::string& path, JsonFields& fields) {
    World w;
    fields.AllowOnly(j, path,
                     {"price", "nameOfWorld", "isDone", "iD", "scene", "priceType", "unfinished", "finish",
                      "imageFinishPath", "info", "reward", "bg", "isLocal", "tile", "linkScene", "isShowName",
                      "randomElement", "levelType", "seconds", "minute", "indexLevel", "levelString", "building"});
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
    if (w.iD.empty()) fields.Problem(JsonFields::Child(path, "iD"), "every world needs an identifier");
    return w;
}

}  // namespace

CatalogueLoadResult LoadCatalogue(const std::filesystem::path& file) {
    CatalogueLoadResult result;
    std::ifstream in(file);
    if (!in) {
        result.problems.push_back(fmt::format("{}: cannot open the file", file.string()));
        return result;
    }
    Json json;
    try {
        json = Json::parse(in);
    } catch (const Json::exception& e) {  // malformed, or a number too large for a double
        result.problems.push_back(fmt::format("{}: not valid JSON: {}", file.string(), e.what()));
        return result;
    }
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
        if (!world.iD.empty() && !seen.emplace(world.iD, path).second)
            fields.Problem(JsonFields::Child(path, "iD"),
                           fmt::format("\"{}\" is already used by {}", world.iD, seen[world.iD]));
        for (const JsonProblem& p : problems)
            result.problems.push_back(fmt::format("{}: {}: {}", file.string(), p.path, p.message));
        result.worlds.push_back(std::move(world));
    }
    return result;
}

const World* FindWorld(const std::vector<World>& worlds, const std::string& iD) {
    for (const World& world : worlds)
        if (world.iD == iD) return &world;
    return nullptr;
}

}  // namespace game
