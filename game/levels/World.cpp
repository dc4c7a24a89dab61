#include "game/levels/World.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace game {
namespace {

using Json = nlohmann::json;

struct FieldReader {
    std::vector<std::string>& problems;
    std::string path;

    template <class T>
    void Read(const Json& object, const std::string& key, T& out) {
        if (!object.contains(key)) return;
        const Json& v = object.at(key);
        const std::string where = fmt::format("{}.{}", path, key);
        if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_string()) return void(out = v.get<std::string>());
            problems.push_back(where + ": expected a string");
        } else if constexpr (std::is_same_v<T, bool>) {
            if (v.is_boolean()) return void(out = v.get<bool>());
            problems.push_back(where + ": expected true or false");
        } else {
            if (v.is_number_integer()) return void(out = v.get<T>());
            problems.push_back(where + ": expected a whole number");
        }
    }
};

template <class E>
void ReadEnum(FieldReader& reader, const Json& object, const std::string& key, E& out, int maximum) {
    int32_t value = static_cast<int32_t>(out);
    reader.Read(object, key, value);
    if (value < 0 || value > maximum)
        reader.problems.push_back(fmt::format("{}.{}: {} is not one of 0..{}", reader.path, key, value, maximum));
    else
        out = static_cast<E>(value);
}

World ReadWorld(const Json& j, const std::string& path, std::vector<std::string>& problems) {
    World w;
    static const std::vector<std::string> Known = {
        "price", "nameOfWorld", "isDone", "iD", "scene", "priceType", "unfinished", "finish", "imageFinishPath",
        "info", "reward", "bg", "isLocal", "tile", "linkScene", "isShowName", "randomElement", "levelType",
        "seconds", "minute", "indexLevel", "levelString", "building"};
    for (const auto& [key, value] : j.items())
        if (std::find(Known.begin(), Known.end(), key) == Known.end())
            problems.push_back(fmt::format("{}.{}: unknown field", path, key));
    FieldReader r{problems, path};
    r.Read(j, "price", w.price);
    r.Read(j, "nameOfWorld", w.nameOfWorld);
    r.Read(j, "isDone", w.isDone);
    r.Read(j, "iD", w.iD);
    r.Read(j, "scene", w.scene);
    ReadEnum(r, j, "priceType", w.priceType, 5);
    r.Read(j, "unfinished", w.unfinished);
    r.Read(j, "finish", w.finish);
    r.Read(j, "imageFinishPath", w.imageFinishPath);
    r.Read(j, "info", w.info);
    r.Read(j, "reward", w.reward);
    r.Read(j, "bg", w.bg);
    r.Read(j, "isLocal", w.isLocal);
    r.Read(j, "tile", w.tile);
    r.Read(j, "linkScene", w.linkScene);
    r.Read(j, "isShowName", w.isShowName);
    r.Read(j, "randomElement", w.randomElement);
    ReadEnum(r, j, "levelType", w.levelType, 2);
    r.Read(j, "seconds", w.seconds);
    r.Read(j, "minute", w.minute);
    r.Read(j, "indexLevel", w.indexLevel);
    r.Read(j, "levelString", w.levelString);
    r.Read(j, "building", w.building);
    if (w.iD.empty()) problems.push_back(path + ".iD: every world needs an identifier");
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
    } catch (const Json::parse_error& e) {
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
        std::vector<std::string> problems;
        World world = ReadWorld(entry, path, problems);
        if (!world.iD.empty() && !seen.emplace(world.iD, path).second)
            problems.push_back(fmt::format("{}.iD: \"{}\" is already used by {}", path, world.iD, seen[world.iD]));
        for (const std::string& p : problems) result.problems.push_back(fmt::format("{}: {}", file.string(), p));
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
