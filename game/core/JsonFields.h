#pragma once
// JsonFields: reads fields of authored JSON (buildings, the catalogue) by their JSON path and
// collects every problem ("$.sections[1].parts[4].id.iD: expected a whole number") instead of
// stopping at the first, so an author sees all of them at once.

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct JsonProblem {
    std::string path;  // e.g. $.sections[0].parts[2].id.targets[1]
    std::string message;
};

class JsonFields {
public:
    using Json = nlohmann::json;

    explicit JsonFields(std::vector<JsonProblem>& sink) : problems(sink) {}

    static std::string Child(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, std::size_t index);

    void Problem(const std::string& path, std::string message);
    bool IsObject(const Json& j, const std::string& path);
    bool IsArray(const Json& j, const std::string& path);
    /// Reports every member of the object that is not in the list as an unknown field.
    void AllowOnly(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed);

    // Each reads object[key] into out when present; a value of the wrong type is a problem and
    // leaves out as it was.
    void String(const Json& object, const std::string& path, std::string_view key, std::string& out);
    void Float(const Json& object, const std::string& path, std::string_view key, float& out);
    void Int(const Json& object, const std::string& path, std::string_view key, int& out);
    void Bool(const Json& object, const std::string& path, std::string_view key, bool& out);
    void Vector(const Json& object, const std::string& path, std::string_view key, engine::Vec3& out);

private:
    std::vector<JsonProblem>& problems;
};

}  // namespace game
