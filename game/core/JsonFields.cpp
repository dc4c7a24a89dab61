#include "game/core/JsonFields.h"

#include <fmt/format.h>

namespace game {

std::string JsonFields::Child(const std::string& path, std::string_view key) { return fmt::format("{}.{}", path, key); }

std::string JsonFields::Index(const std::string& path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

void JsonFields::Problem(const std::string& path, std::string message) {
    problems.push_back({path, std::move(message)});
}

bool JsonFields::IsObject(const Json& j, const std::string& path) {
    if (j.is_object()) return true;
    Problem(path, fmt::format("expected an object, found {}", j.type_name()));
    return false;
}

bool JsonFields::IsArray(const Json& j, const std::string& path) {
    if (j.is_array()) return true;
    Problem(path, fmt::format("expected an array, found {}", j.type_name()));
    return false;
}

void JsonFields::AllowOnly(const Json& object, const std::string& path,
                           std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view name : allowed) known = known || key == name;
        if (!known) Problem(Child(path, key), "unknown field");
    }
}

void JsonFields::String(const Json& object, const std::string& path, std::string_view key, std::string& out) {
    if (!object.contains(key)) return;
    const Json& v = object.at(std::string(key));
    if (v.is_string())
        out = v.get<std::string>();
    else
        Problem(Child(path, key), fmt::format("expected a string, found {}", v.type_name()));
}

void JsonFields::Float(const Json& object, const std::string& path, std::string_view key, float& out) {
    if (!object.contains(key)) return;
    const Json& v = object.at(std::string(key));
    if (v.is_number())
        out = v.get<float>();
    else
        Problem(Child(path, key), fmt::format("expected a number, found {}", v.type_name()));
}

void JsonFields::Int(const Json& object, const std::string& path, std::string_view key, int& out) {
    if (!object.contains(key)) return;
    const Json& v = object.at(std::string(key));
    if (v.is_number_integer())
        out = v.get<int>();
    else
        Problem(Child(path, key), fmt::format("expected a whole number, found {}", v.dump()));
}

void JsonFields::Bool(const Json& object, const std::string& path, std::string_view key, bool& out) {
    if (!object.contains(key)) return;
    const Json& v = object.at(std::string(key));
    if (v.is_boolean())
        out = v.get<bool>();
    else
        Problem(Child(path, key), fmt::format("expected true or false, found {}", v.dump()));
}

void JsonFields::Vector(const Json& object, const std::string& path, std::string_view key, engine::Vec3& out) {
    if (!object.contains(key)) return;
    const Json& v = object.at(std::string(key));
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Problem(Child(path, key), fmt::format("expected [x, y, z], found {}", v.dump()));
        return;
    }
    out = engine::Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

}  // namespace game
