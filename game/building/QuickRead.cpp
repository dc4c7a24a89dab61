/*
 * Turns a building's JSON text into a BuildingModel, or gives nothing at all. The text is parsed
 * into a rapidjson tree, and the readers walk it from the building through sections and parts down
 * to nodes and meshes, writing into the records as they go. The first value that does not fit
 * sends false up through the callers, and the half-filled model is dropped. No reason is reported,
 * so an empty result says only that this reader did not take the text.
 */
#include "game/building/detail/QuickRead.h"

#include "game/building/detail/BuildingRules.h"
#include "game/core/Direction.h"
#include "game/core/JsonFields.h"
#include "game/economy/SaveSystem.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

namespace game::detail {
namespace {

using Value = rapidjson::Value;

// Full precision, so every number is the double the checked reader's parser makes of it; UTF-8
// checked, as that parser checks it; no recursion, whatever the nesting; strings decoded where
// they lie in a copy of the text (the parser's own buffer for them does arithmetic on a null
// pointer before its first use).
constexpr unsigned ParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseFullPrecisionFlag |
                                rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

/// The members of an object, each of an allowed name and none twice; false at anything else.
/// `take` gets the member's index in `allowed` and its value and says whether the value is fine.
template <class Take>
bool Members(const Value& object, std::initializer_list<std::string_view> allowed, Take&& take) {
    if (!object.IsObject()) return false;
    // One bit per allowed name, so a list may hold at most 32 names; the longest one here has 11.
    uint32_t seen = 0;
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        // Built with the stored length, so a name with a zero byte inside is compared whole and
        // not cut short to a known one.
        const std::string_view name(member->name.GetString(), member->name.GetStringLength());
        uint32_t index = 0;
        for (std::string_view known : allowed) {
            if (name == known) break;
            ++index;
        }
        // With the names iD and direction, a first "direction" has index 1 and sets bit value 2; a
        // second one finds that bit set and is refused. Members that are absent go unnoticed here,
        // so callers check for the ones they require.
        if (index == allowed.size() || (seen & (1u << index)) != 0) return false;
        seen |= 1u << index;
        // Values arrive in the order of the text, not of the list, so a check that depends on the
        // finished record has to wait until Members has returned.
        if (!take(index, member->value)) return false;
    }
    return true;
}

/// As the checked reader reads a number into a float: any number a float can hold. A negative
/// zero is left to it (it reads "-0" as a plain zero).
bool ReadFloat(const Value& v, float& out) {
    if (!v.IsNumber()) return false;
    const double n = v.GetDouble();
    // The range is tested before the cast, because converting a double beyond float's range is
    // undefined: 1e39 is refused here. Lost precision is accepted, so 16777217 becomes 16777216.
    if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) return false;
    if (n == 0.0 && std::signbit(n)) return false;
    out = static_cast<float>(n);
    return true;
}

/// A value of exactly that type: for an int, a whole number written as one (no fraction, no
/// exponent) that an int holds; for a bool, true or false.
template <class T>
bool ReadExactly(const Value& v, T& out) {
    if (!v.Is<T>()) return false;
    out = v.Get<T>();
    return true;
}
// Named instances of the template, so that they can be handed to ReadList as its element reader.
constexpr auto ReadInt = ReadExactly<int>;
constexpr auto ReadBool = ReadExactly<bool>;

/// Text, zero bytes included.
bool ReadString(const Value& v, std::string& out) {
    if (!v.IsString()) return false;
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

// Takes exactly three numbers, so [1, 2] is refused. They are gathered in a local first, which
// leaves the output untouched on failure.
bool ReadVector(const Value& v, engine::Vec3& out) {
    if (!v.IsArray() || v.Size() != 3) return false;
    engine::Vec3 read;
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        if (!ReadFloat(v[i], read[static_cast<int>(i)])) return false;
    out = read;
    return true;
}

// The range is tested after the vector is written, so on false the output may hold a scale outside
// it; callers must not use it then.
bool ReadScale(const Value& v, engine::Vec3& out) {
    return ReadVector(v, out) && building_rules::InScaleRange(out.x) && building_rules::InScaleRange(out.y) &&
           building_rules::InScaleRange(out.z);
}

// A name that DirectionFromName does not know is a failure, not a fallback to some default, and
// leaves the output as it was.
bool ReadDirection(const Value& v, Direction& out) {
    if (!v.IsString()) return false;
    const std::optional<Direction> d = DirectionFromName(std::string_view(v.GetString(), v.GetStringLength()));
    if (!d) return false;
    out = *d;
    return true;
}

bool ReadColour(const Value& v, engine::Color& out) {
    if (!v.IsString()) return false;
    const std::optional<engine::Color> c =
        building_rules::ColourFromText(std::string_view(v.GetString(), v.GetStringLength()));
    if (!c) return false;
    out = *c;
    return true;
}

// For colours a record may lack: the optional is filled only by a colour that was read, so an
// absent member leaves it as it was. The local is a plain Color, which makes the inner call pick
// the overload above.
bool ReadColour(const Value& v, std::optional<engine::Color>& out) {
    engine::Color c;
    if (!ReadColour(v, c)) return false;
    out = c;
    return true;
}

template <class T, class Read>
bool ReadList(const Value& v, std::vector<T>& out, Read&& read) {
    if (!v.IsArray()) return false;
    // Elements are created with their defaults first and then filled in place, so members the text
    // omits keep those defaults. An empty array succeeds with an empty list; a caller that needs
    // entries has to test for that itself.
    out.resize(v.Size());
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
        if (!read(v[i], out[i])) return false;
    return true;
}

bool ReadMesh(const Value& j, MeshRecord& mesh) {
    const bool read = Members(j, {"shape", "position", "rotation", "scale", "color", "emission", "lit"},
                              [&mesh](uint32_t field, const Value& v) {
                                  // The case numbers are positions in the name list above, so a
                                  // name inserted or moved there needs the same change here. The
                                  // other readers with such a switch work the same way.
                                  switch (field) {
                                      case 0: return ReadString(v, mesh.shape);
                                      case 1: return ReadVector(v, mesh.position);
                                      case 2: return ReadVector(v, mesh.rotation);
                                      case 3: return ReadVector(v, mesh.scale);
                                      case 4: return ReadColour(v, mesh.color);
                                      case 5: return ReadColour(v, mesh.emission);
                                      default: return ReadColour(v, mesh.lit);
                                  }
                              });
    // Checked on the finished record, so a shape or scale the text leaves out is judged by its
    // default value as well.
    return read && building_rules::IsShape(mesh.shape) && building_rules::InScaleRange(mesh.scale.x) &&
           building_rules::InScaleRange(mesh.scale.y) && building_rules::InScaleRange(mesh.scale.z);
}

// Declared ahead because nodes nest: ReadNodeField reads children through ReadNode, which calls
// ReadNodeField again. The nesting test in QuickReadBuilding comes before this recursion and
// limits its depth.
bool ReadNode(const Value& j, NodeRecord& node);

/// The fields every node has (a part's too); false for any other.
bool ReadNodeField(uint32_t field, const Value& v, NodeRecord& node) {
    // Numbers 0 to 6 are shared by ReadNode and ReadPart, so both name lists have to begin with
    // the same seven names in the same order.
    switch (field) {
        case 0: return ReadString(v, node.name);
        case 1: return ReadString(v, node.tag);
        case 2: return ReadVector(v, node.position);
        case 3: return ReadVector(v, node.rotation);
        case 4: return ReadScale(v, node.scale);
        case 5: return ReadList(v, node.meshes, ReadMesh);
        case 6: return ReadList(v, node.children, ReadNode);
        default: return false;
    }
}

/// A node's scale is checked even when the file leaves it at its default.
bool NodeComplete(const NodeRecord& node) {
    return !node.name.empty() && building_rules::InScaleRange(node.scale.x) &&
           building_rules::InScaleRange(node.scale.y) && building_rules::InScaleRange(node.scale.z);
}

bool ReadNode(const Value& j, NodeRecord& node) {
    return Members(j, {"name", "tag", "position", "rotation", "scale", "meshes", "children"},
                   [&node](uint32_t field, const Value& v) { return ReadNodeField(field, v, node); }) &&
           NodeComplete(node);
}

bool ReadAnotherDirection(const Value& j, AnotherDirectionRecord& another) {
    uint32_t given = 0;
    const bool read = Members(j, {"iD", "direction"}, [&](uint32_t field, const Value& v) {
        given |= 1u << field;
        return field == 0 ? ReadInt(v, another.iD) : ReadDirection(v, another.direction);
    });
    // Both members are required: iD sets bit value 1 and direction 2, which makes 3 together. An
    // entry with iD alone leaves 1 and is refused.
    return read && given == 3;
}

bool ReadIdentity(const Value& j, PartIdRecord& id) {
    bool hasId = false;
    const bool read = Members(j,
                              {"iD", "direction", "allDirection", "oppositeDirection", "customDir", "targets",
                               "defaultLock", "water", "scale", "size", "sizeDeltaX"},
                              [&](uint32_t field, const Value& v) {
                                  switch (field) {
                                      // The comma notes that the member was present and then
                                      // returns the result of ReadInt, so a bad number still fails
                                      // the whole record.
                                      case 0: return hasId = true, ReadInt(v, id.iD);
                                      case 1: return ReadDirection(v, id.direction);
                                      case 2: return ReadBool(v, id.allDirection);
                                      case 3: return ReadBool(v, id.oppositeDirection);
                                      case 4: return ReadList(v, id.customDir, ReadAnotherDirection);
                                      case 5: return ReadList(v, id.targets, ReadInt);
                                      case 6: return ReadBool(v, id.defaultLock);
                                      case 7: return ReadBool(v, id.water);
                                      case 8: return ReadFloat(v, id.scale);
                                      case 9: return ReadFloat(v, id.size);
                                      default: return ReadFloat(v, id.sizeDeltaX);
                                  }
                              });
    // The iD is the one required member. A scale of exactly 0 is let through and any other has to
    // lie in the allowed range, while size and sizeDeltaX need only be numbers that ReadFloat
    // takes.
    return read && hasId && (id.scale == 0 || building_rules::InScaleRange(id.scale));
}

bool ReadPart(const Value& j, PartRecord& part) {
    const bool read = Members(j, {"name", "tag", "position", "rotation", "scale", "meshes", "children", "id", "masks"},
                              [&part](uint32_t field, const Value& v) {
                                  // The seven node members come first in the list and go into the
                                  // part's embedded node; 7 is the identity and 8 the masks.
                                  if (field < 7) return ReadNodeField(field, v, part.node);
                                  // The identity is created only when the member is present. A
                                  // part without one is accepted, with nothing put in its place.
                                  if (field == 7) return ReadIdentity(v, part.id.emplace());
                                  return ReadList(v, part.masks, ReadNode);
                              });
    return read && NodeComplete(part.node);
}

bool ReadSection(const Value& j, SectionRecord& section) {
    const bool read = Members(j, {"name", "size", "position", "scenery", "parts"},
                              [&section](uint32_t field, const Value& v) {
                                  switch (field) {
                                      case 0: return ReadString(v, section.name);
                                      case 1: return ReadFloat(v, section.size);
                                      case 2: return ReadVector(v, section.position);
                                      case 3: return ReadList(v, section.scenery, ReadNode);
                                      default: return ReadList(v, section.parts, ReadPart);
                                  }
                              });
    // Scenery and parts may both be missing, but an empty name or a size outside the scale range
    // refuses the section, and with it the building.
    return read && !section.name.empty() && building_rules::InScaleRange(section.size);
}

bool ReadBuilding(const Value& j, BuildingModel& model) {
    bool hasSections = false;
    const bool read = Members(j,
                              {"name", "seed", "sizeBox", "completeDirection", "cameraSize", "cameraTarget", "ground",
                               "sections", "built", "demoBuilt"},
                              [&](uint32_t field, const Value& v) {
                                  switch (field) {
                                      case 0: return ReadString(v, model.name);
                                      case 1: return ReadString(v, model.seed);
                                      case 2: return ReadFloat(v, model.sizeBox);
                                      case 3: return ReadDirection(v, model.completeDirection);
                                      case 4: return ReadFloat(v, model.cameraSize);
                                      case 5: return ReadVector(v, model.cameraTarget);
                                      case 6: return ReadList(v, model.ground, ReadNode);
                                      case 7: return hasSections = true, ReadList(v, model.sections, ReadSection);
                                      case 8: return ReadList(v, model.built, ReadNode);
                                      default: return ReadList(v, model.demoBuilt, ReadNode);
                                  }
                              });
    // An empty sections array gets through ReadList and is refused here. The seed must be a key
    // the save system can store, and a cameraSize of 0 or less is refused; both tests also apply
    // when the member was absent and the default stands.
    return read && hasSections && !model.sections.empty() && SaveSystem::IsSaveableKey(model.seed) &&
           model.cameraSize > 0;
}

}  // namespace

std::optional<BuildingModel> QuickReadBuilding(std::string_view text) {
    // The copy ends at its first zero byte, where the text does not end when it holds one.
    if (text.find('\0') != std::string_view::npos || JsonFields::NestsTooDeep(text)) return std::nullopt;
    // Parsing in place writes into its buffer and needs a closing zero, neither of which a
    // string_view offers. The document's strings point into this copy, so it is declared first and
    // outlives the document; the model's own strings are copied out by ReadString.
    std::string copy(text);
    rapidjson::Document document;
    document.ParseInsitu<ParseFlags>(copy.data());
    // Text left over after the root value is a parse error too, since the flags do not tell the
    // parser to stop there.
    if (document.HasParseError()) return std::nullopt;
    BuildingModel model;
    if (!ReadBuilding(document, model)) return std::nullopt;
    return model;
}

}  // namespace game::detail
