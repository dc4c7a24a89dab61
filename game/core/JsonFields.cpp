#include "game/core/JsonFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {
namespace {

using Json = nlohmann::json;

constexpr std::string_view Ellipsis = "…";
/// Longest part of a parser's own explanation kept in a message.
constexpr std::size_t ExplanationLength = 200;

/// A message excerpt built one shown character at a time; past its length the last character
/// gives way to "…".
class ExcerptText {
public:
    explicit ExcerptText(std::size_t limit) : length(limit) {}

    /// Appends one shown character (a code point or an escape of `width` characters); false once
    /// the excerpt is full.
    bool Put(std::string_view piece, std::size_t width) {
        if (over) return false;
        shown += width;
        if (shown > length) {
            over = true;
            return false;
        }
        text += piece;
        if (shown < length) keep = text.size();
        return true;
    }
    bool Put(std::string_view ascii) {
        for (char c : ascii)
            if (!Put(std::string_view(&c, 1), 1)) return false;
        return true;
    }

    std::string Finish() && {
        if (over) {
            text.resize(keep);
            text += Ellipsis;
        }
        return std::move(text);
    }

private:
    std::size_t length;
    std::size_t shown = 0;
    std::size_t keep = 0;  // bytes that stay when the excerpt is cut
    bool over = false;
    std::string text;
};

/// Length of the well-formed UTF-8 sequence that starts text, 0 when none starts there.
std::size_t SequenceLength(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    return length;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

/// Appends text to out: control characters as \u00XX, bytes that are not UTF-8 as \xNN, and in
/// a JSON string also '"' and '\' escaped. False once out is full.
bool PutText(std::string_view text, ExcerptText& out, bool quoted) {
    while (!text.empty()) {
        char32_t c = 0;
        const std::size_t length = SequenceLength(text, c);
        std::string escape;
        if (length == 0)
            escape = fmt::format("\\x{:02X}", static_cast<unsigned char>(text[0]));
        else if (IsControl(c))
            escape = fmt::format("\\u{:04X}", static_cast<unsigned>(c));
        else if (quoted && (c == '"' || c == '\\'))
            escape = fmt::format("\\{}", static_cast<char>(c));
        // An escape is cut whole or not at all.
        const bool fits = escape.empty() ? out.Put(text.substr(0, length), 1) : out.Put(escape, escape.size());
        if (!fits) return false;
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return true;
}

/// Writes value as compact JSON until out is full. Each level starts with a bracket, so the walk is
/// never deeper than the excerpt is long.
bool PutJson(const Json& value, ExcerptText& out) {
    switch (value.type()) {
        case Json::value_t::string:
            return out.Put("\"") && PutText(value.get_ref<const std::string&>(), out, true) && out.Put("\"");
        case Json::value_t::array: {
            if (!out.Put("[")) return false;
            bool first = true;
            for (const Json& item : value) {
                if (!first && !out.Put(",")) return false;
                if (!PutJson(item, out)) return false;
                first = false;
            }
            return out.Put("]");
        }
        case Json::value_t::object: {
            if (!out.Put("{")) return false;
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (!first && !out.Put(",")) return false;
                if (!out.Put("\"") || !PutText(key, out, true) || !out.Put("\":") || !PutJson(item, out)) return false;
                first = false;
            }
            return out.Put("}");
        }
        default:
            return out.Put(value.dump());
    }
}

/// The parser's explanation without its "[json.exception...] " tag, with the piece of the file it
/// quotes cut and escaped like any other excerpt.
std::string Explained(std::string_view what) {
    if (what.starts_with("[json.exception.")) {
        const std::size_t tagEnd = what.find("] ");
        if (tagEnd != std::string_view::npos) what.remove_prefix(tagEnd + 2);
    }
    constexpr std::string_view LastRead = "last read: '";
    std::size_t open = what.find(LastRead);
    open = open == std::string_view::npos ? what.find('\'') : open + LastRead.size() - 1;
    std::size_t close = what.rfind("'; expected ");
    if (close == std::string_view::npos || close <= open) close = what.rfind('\'');
    if (open == std::string_view::npos || close <= open) return JsonFields::Shown(what, ExplanationLength);
    return JsonFields::Shown(what.substr(0, open + 1), ExplanationLength) +
           JsonFields::Shown(what.substr(open + 1, close - open - 1)) +
           JsonFields::Shown(what.substr(close), ExplanationLength);
}

/// The file's number as a float, when it is a number a float can hold (a larger one would turn
/// infinite).
std::optional<float> AsFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double n = v.get<double>();
    if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(n);
}

/// Whether the document opens arrays and objects more than `limit` deep: one pass over the text,
/// skipping strings, before the parser (which recurses) ever sees it.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::string JsonFields::Child(const std::string& path, std::string_view key) {
    std::string child;
    const std::string shown = Shown(key);
    child.reserve(path.size() + 1 + shown.size());
    child.append(path).append(1, '.').append(shown);
    return child;
}

std::string JsonFields::Index(const std::string& path, std::size_t index) {
    std::string indexed;
    const std::string number = std::to_string(index);
    indexed.reserve(path.size() + number.size() + 2);
    indexed.append(path).append(1, '[').append(number).append(1, ']');
    return indexed;
}

const JsonFields::Json* JsonFields::Field(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<int> JsonFields::IntValue(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
        return std::nullopt;
    }
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

std::string JsonFields::Excerpt(const Json& value) {
    ExcerptText out(ExcerptLength);
    PutJson(value, out);
    return std::move(out).Finish();
}

std::string JsonFields::Shown(std::string_view text, std::size_t length) {
    // Most text is plain printable ASCII that fits (every field name of a building): it shows as it is.
    const bool plain = text.size() < length && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F;
    });
    if (plain) return std::string(text);
    ExcerptText out(length);
    PutText(text, out, false);
    return std::move(out).Finish();
}

bool JsonFields::NestsTooDeep(std::string_view text) { return NestsDeeperThan(text, MaxDepth); }

std::optional<JsonFields::Json> JsonFields::Parse(std::string_view text) {
    struct TooDeep {};
    // depth counts the arrays and objects already open around the one that starts.
    try {
        if (NestsDeeperThan(text, MaxDepth)) throw TooDeep{};
        return Json::parse(text);
    } catch (const TooDeep&) {
        Problem("$", fmt::format("arrays and objects nest deeper than {} levels", MaxDepth));
    } catch (const Json::parse_error& e) {
        Problem("$", fmt::format("not valid JSON at byte {}: {}", e.byte, Explained(e.what())));
    } catch (const Json::exception& e) {
        Problem("$", fmt::format("not valid JSON: {}", Explained(e.what())));
    }
    return std::nullopt;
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
    const Json* field = Field(object, key);
    if (field == nullptr) return;
    const Json& v = *field;
    if (v.is_string())
        out = v.get<std::string>();
    else
        Problem(Child(path, key), fmt::format("expected a string, found {}", v.type_name()));
}

void JsonFields::Float(const Json& object, const std::string& path, std::string_view key, float& out) {
    const Json* field = Field(object, key);
    if (field == nullptr) return;
    const Json& v = *field;
    if (const std::optional<float> n = AsFloat(v))
        out = *n;
    else if (v.is_number())
        Problem(Child(path, key), fmt::format("{} is too large: a number here lies between {:g} and {:g}", Excerpt(v),
                                              -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
    else
        Problem(Child(path, key), fmt::format("expected a number, found {}", v.type_name()));
}

void JsonFields::Int(const Json& object, const std::string& path, std::string_view key, int& out) {
    const Json* field = Field(object, key);
    if (field == nullptr) return;
    const Json& v = *field;
    if (const std::optional<int> n = IntValue(v))
        out = *n;
    else
        Problem(Child(path, key),
                fmt::format("expected a whole number from {} to {}, found {}", std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max(), Excerpt(v)));
}

void JsonFields::Bool(const Json& object, const std::string& path, std::string_view key, bool& out) {
    const Json* field = Field(object, key);
    if (field == nullptr) return;
    const Json& v = *field;
    if (v.is_boolean())
        out = v.get<bool>();
    else
        Problem(Child(path, key), fmt::format("expected true or false, found {}", Excerpt(v)));
}

void JsonFields::Vector(const Json& object, const std::string& path, std::string_view key, engine::Vec3& out) {
    const Json* field = Field(object, key);
    if (field == nullptr) return;
    const Json& v = *field;
    std::optional<float> x, y, z;
    if (v.is_array() && v.size() == 3) x = AsFloat(v[0]), y = AsFloat(v[1]), z = AsFloat(v[2]);
    if (!x || !y || !z) {
        Problem(Child(path, key), fmt::format("expected [x, y, z] of numbers a float can hold, found {}", Excerpt(v)));
        return;
    }
    out = engine::Vec3(*x, *y, *z);
}

void JsonFields::InRange(float value, const std::string& path, std::string_view key, JsonRange range) {
    if (value >= range.least && value <= range.most) return;
    OutOfRange(value, Child(path, key), range);
}

void JsonFields::InRange(const engine::Vec3& value, const std::string& path, std::string_view key, JsonRange range) {
    for (int i = 0; i < 3; ++i)
        if (!(value[i] >= range.least && value[i] <= range.most))
            OutOfRange(value[i], Index(Child(path, key), static_cast<std::size_t>(i)), range);
}

void JsonFields::OutOfRange(float value, const std::string& path, JsonRange range) {
    Problem(path, fmt::format("{} is outside the range {} to {}", value, range.least, range.most));
}

}  // namespace game
