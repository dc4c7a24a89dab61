#pragma once
// JsonFields: reads fields of authored JSON (buildings, the catalogue) by their JSON path and
// collects every problem ("$.sections[1].parts[4].id.iD: expected a whole number") instead of
// stopping at the first, so an author sees all of them at once.

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct JsonProblem {
    std::string path;  // e.g. $.sections[0].parts[2].id.targets[1]
    std::string message;
};

/// The range a number must lie in, both ends included.
struct JsonRange {
    float least;
    float most;
};

class JsonFields {
public:
    using Json = nlohmann::json;

    /// Deepest nesting of arrays and objects an authored document may have. The shipped buildings
    /// nest about 10 deep; every reader and message of authored data walks at most this deep.
    static constexpr int MaxDepth = 64;
    /// Longest excerpt of an authored value a message shows, in characters, "…" included.
    static constexpr std::size_t ExcerptLength = 60;

    explicit JsonFields(std::vector<JsonProblem>& sink) : problems(sink) {}

    static std::string Child(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, std::size_t index);
    /// The value as an int32, when it is a whole number that fits one.
    static std::optional<int> IntValue(const Json& v);
    /// The value as JSON text for a message: cut to ExcerptLength characters with "…", control
    /// characters as \u00XX and bytes that are not UTF-8 as \xNN.
    static std::string Excerpt(const Json& value);
    /// Text taken from a file, made safe for a message in the same way (without JSON quoting).
    static std::string Shown(std::string_view text, std::size_t length = ExcerptLength);

    /// Parses a whole document. Text that is not JSON, or that nests deeper than MaxDepth, is a
    /// problem at "$" and gives nothing.
    [[nodiscard]] std::optional<Json> Parse(std::string_view text);
    /// Whether the text opens arrays and objects deeper than MaxDepth (one pass, strings skipped).
    static bool NestsTooDeep(std::string_view text);

    void Problem(const std::string& path, std::string message);
    bool IsObject(const Json& j, const std::string& path);
    bool IsArray(const Json& j, const std::string& path);
    /// Reports every member of the object that is not in the list as an unknown field.
    void AllowOnly(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed);

    // Each reads object[key] into out when present; a value of the wrong type is a problem and
    // leaves out as it was. Numbers must fit a float or an int32 as read.
    void String(const Json& object, const std::string& path, std::string_view key, std::string& out);
    void Float(const Json& object, const std::string& path, std::string_view key, float& out);
    void Int(const Json& object, const std::string& path, std::string_view key, int& out);
    void Bool(const Json& object, const std::string& path, std::string_view key, bool& out);
    void Vector(const Json& object, const std::string& path, std::string_view key, engine::Vec3& out);

    /// A problem at path.key unless value lies in range.
    void InRange(float value, const std::string& path, std::string_view key, JsonRange range);
    /// A problem for each component of value outside range, at path.key[0], [1] and [2].
    void InRange(const engine::Vec3& value, const std::string& path, std::string_view key, JsonRange range);

    /// object[key], or nullptr when object is not an object or has no such member.
    static const Json* Field(const Json& object, std::string_view key);

private:
    void OutOfRange(float value, const std::string& path, JsonRange range);

    std::vector<JsonProblem>& problems;
};

}  // namespace game
