#pragma once
// The binary record format (MS-NRBF) of the game's save files: one message holding a boxed 32-bit or
// 64-bit integer, or a generic list of 32-bit integers, strings or booleans. The writer emits the
// records the platform serializer writes for these roots, byte for byte; the reader takes any valid
// message with one of these roots (references forward and back, every null-record form, library
// records, other record layouts of the same values, stale bytes after the end record).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A list as the platform keeps it: the items, the length of its backing array (at least the item
/// count; the free slots are written as zeros or nulls) and its modification counter.
template <class T>
struct NrbfList {
    std::vector<T> items;
    int32_t capacity = 0;
    int32_t version = 0;

    friend bool operator==(const NrbfList&, const NrbfList&) = default;
};

/// A list of strings may hold null entries (nullopt).
using NrbfStringList = NrbfList<std::optional<std::string>>;
using NrbfValue = std::variant<int32_t, int64_t, NrbfList<int32_t>, NrbfStringList, NrbfList<bool>>;

/// Backing-array length of a list grown from empty by adding `count` items: 0, then 4, 8, 16, ...
int32_t GrowthCapacity(std::size_t count);

/// A list as if built by adding its items one by one to an empty list.
template <class T>
NrbfList<T> GrownList(std::vector<T> items) {
    NrbfList<T> list;
    list.capacity = GrowthCapacity(items.size());
    list.version = static_cast<int32_t>(items.size());
    list.items = std::move(items);
    return list;
}

/// The platform's name of the value's type, for messages: "System.Int32", "List<System.String>", ...
std::string_view NrbfTypeName(const NrbfValue& value);
template <class T>
std::string_view NrbfTypeName();

/// A truncated or malformed message. The text names the source, the offset and what was expected.
class NrbfError : public std::runtime_error {
public:
    NrbfError(std::string_view source, std::size_t at, std::string_view expected, std::string_view found);
    std::size_t offset() const { return where; }

private:
    std::size_t where;
};

/// A well-formed message whose root is not of the requested type.
class InvalidCast : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One whole message for the value. Fails (ArgumentOutOfRange) for a list whose capacity is below
/// its item count.
std::vector<uint8_t> WriteNrbf(const NrbfValue& value);

/// Decodes the first message of `bytes`; anything after its end record is ignored. `source` names
/// the bytes in errors (usually the file's path). Throws NrbfError for malformed or truncated data
/// and InvalidCast when the root is none of the five value types.
NrbfValue ReadNrbf(std::span<const uint8_t> bytes, std::string_view source);

/// The value as T, or InvalidCast naming the source, the stored type and the requested one.
template <class T>
T NrbfAs(NrbfValue value, std::string_view source);

}  // namespace engine
