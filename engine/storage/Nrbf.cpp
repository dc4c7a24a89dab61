/*
 * Writes and reads the five save value types in the NRBF binary format. WriteNrbf emits a header,
 * the root record, a list's array and an end mark through Writer. ReadNrbf runs Parser over the
 * bytes in one pass, collecting objects and class layouts by id. It checks references only at the
 * end, because they may point forward, and then turns the root object into an NrbfValue. Input
 * that breaks the format ends in NrbfError with an offset; a readable message holding some other
 * type ends in InvalidCast.
 */
#include "engine/storage/Nrbf.h"

#include "engine/core/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

// Index: record and type codes, the writer, then the reader (byte cursor, record parser that builds
// an id table, and the resolution of the root into one of the five value types).

namespace engine {
namespace {

// --- Record and type codes ---

namespace Record {
// These codes are part of the file format, so changing a number makes existing saves unreadable.
constexpr uint8_t SerializationHeader = 0x00;
constexpr uint8_t ClassWithId = 0x01;
constexpr uint8_t SystemClassWithMembers = 0x02;
constexpr uint8_t ClassWithMembers = 0x03;
constexpr uint8_t SystemClassWithMembersAndTypes = 0x04;
constexpr uint8_t ClassWithMembersAndTypes = 0x05;
constexpr uint8_t BinaryObjectString = 0x06;
constexpr uint8_t BinaryArray = 0x07;
constexpr uint8_t MemberPrimitiveTyped = 0x08;
constexpr uint8_t MemberReference = 0x09;
constexpr uint8_t ObjectNull = 0x0A;
constexpr uint8_t MessageEnd = 0x0B;
constexpr uint8_t BinaryLibrary = 0x0C;
constexpr uint8_t ObjectNullMultiple256 = 0x0D;
constexpr uint8_t ObjectNullMultiple = 0x0E;
constexpr uint8_t ArraySinglePrimitive = 0x0F;
constexpr uint8_t ArraySingleObject = 0x10;
constexpr uint8_t ArraySingleString = 0x11;
}  // namespace Record

namespace BinaryType {
// A binary type tells how a member is stored: Primitive members stand as raw bytes inside the
// class record, while the other types come as whole records.
constexpr uint8_t Primitive = 0;
constexpr uint8_t String = 1;
constexpr uint8_t Object = 2;
constexpr uint8_t SystemClass = 3;
constexpr uint8_t Class = 4;
constexpr uint8_t ObjectArray = 5;
constexpr uint8_t StringArray = 6;
constexpr uint8_t PrimitiveArray = 7;
}  // namespace BinaryType

namespace Primitive {
// Code 4 has no entry. IsPrimitiveType refuses it, as it does 0 and codes above 16.
constexpr uint8_t Boolean = 1;
constexpr uint8_t Byte = 2;
constexpr uint8_t Char = 3;
constexpr uint8_t Decimal = 5;
constexpr uint8_t Double = 6;
constexpr uint8_t Int16 = 7;
constexpr uint8_t Int32 = 8;
constexpr uint8_t Int64 = 9;
constexpr uint8_t SByte = 10;
constexpr uint8_t Single = 11;
constexpr uint8_t TimeSpan = 12;
constexpr uint8_t DateTime = 13;
constexpr uint8_t UInt16 = 14;
constexpr uint8_t UInt32 = 15;
constexpr uint8_t UInt64 = 16;
}  // namespace Primitive

constexpr std::string_view Int32ClassName = "System.Int32";
constexpr std::string_view Int64ClassName = "System.Int64";
constexpr std::string_view BooleanClassName = "System.Boolean";
constexpr std::string_view StringClassName = "System.String";
// Prefix, element name and suffix together form the class name that is written. The reader
// compares only the prefix, the element and the comma after it, so the assembly part may differ.
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view ListAssemblySuffix =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view BoxedMember = "m_value";
constexpr std::string_view ItemsMember = "_items";
constexpr std::string_view SizeMember = "_size";
constexpr std::string_view VersionMember = "_version";

constexpr std::string_view NotASaveValueText =
    "{}: the save holds {}, which is not a save value (an Int32, an Int64, or a List of Int32, String or Boolean)";

// Ids given out by the writer: the root is 1, a list's array 2, and texts count up from 3. The
// reader does not depend on these numbers.
constexpr int32_t RootId = 1;
constexpr int32_t ArrayId = 2;
constexpr int32_t FirstStringId = 3;
// Inline objects are read by recursion, so nesting in the file becomes stack depth. This limit
// turns an overly deep message into an error.
constexpr int MaxNesting = 64;
// The most slots a save list can have: what a list grown to this many items holds. Null runs make
// string slots cheap to declare, so this bounds a declared capacity that costs no bytes.
constexpr int64_t MaxListCapacity = int64_t{1} << 24;

// --- Writer ---

class Writer {
public:
    void U8(uint8_t value) { bytes.push_back(value); }
    void I32(int32_t value) { Raw(static_cast<uint64_t>(static_cast<uint32_t>(value)), 4); }
    void I64(int64_t value) { Raw(static_cast<uint64_t>(value), 8); }
    // The prefix holds the length in bytes, not characters, in groups of seven bits, low group
    // first, with the top bit set while more follow. A text of 300 bytes starts with AC 02.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        // Runs at least once, so an empty text still gets its length byte 0.
        do {
            uint8_t group = length & 0x7F;
            length >>= 7;
            U8(length != 0 ? static_cast<uint8_t>(group | 0x80) : group);
        } while (length != 0);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void Header() {
        U8(Record::SerializationHeader);
        I32(RootId);
        I32(-1);
        // Major and minor version. ReadHeader accepts no other pair than 1 and 0.
        I32(1);
        I32(0);
    }
    // Picks the shortest record: one byte for a single null, two bytes up to 255, five bytes
    // beyond, because the short form has a one-byte count. The count must be at least 1, which
    // callers check.
    void NullRun(int64_t count) {
        if (count == 1) {
            U8(Record::ObjectNull);
        } else if (count <= 255) {
            U8(Record::ObjectNullMultiple256);
            U8(static_cast<uint8_t>(count));
        } else {
            U8(Record::ObjectNullMultiple);
            I32(static_cast<int32_t>(count));
        }
    }

    std::vector<uint8_t> bytes;

private:
    void Raw(uint64_t value, int count) {
        // Least significant byte first, whatever the machine's own order: 258 in four bytes is 02
        // 01 00 00.
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
};

std::string ListClassName(std::string_view element) {
    return fmt::format("{}{}{}", ListPrefix, element, ListAssemblySuffix);
}

// A boxed number is a class record with one member. Since that member is of type Primitive, its
// value follows as raw bytes without a record of its own. For Int32 the value came from an
// int32_t, so narrowing it back is exact.
void WriteBoxed(Writer& out, std::string_view className, uint8_t primitive, int64_t value) {
    out.U8(Record::SystemClassWithMembersAndTypes);
    out.I32(RootId);
    out.String(className);
    out.I32(1);
    out.String(BoxedMember);
    out.U8(BinaryType::Primitive);
    out.U8(primitive);
    if (primitive == Primitive::Int32)
        out.I32(static_cast<int32_t>(value));
    else
        out.I64(value);
}

// The array is written with the capacity as its length, so the capacity must cover the items. The
// upper limit matches the one Items applies when reading, so a list that passes here is not too
// long to be read back.
template <class T>
void CheckCapacity(const NrbfList<T>& list) {
    // The negative test has to come first: cast to size_t, a negative capacity would be huge and
    // pass the comparison.
    if (list.capacity < 0 || static_cast<std::size_t>(list.capacity) < list.items.size())
        throw ArgumentOutOfRange("capacity", fmt::format("WriteNrbf: a list of {} items cannot have capacity {}",
                                                         list.items.size(), list.capacity));
    if (list.capacity > MaxListCapacity)
        throw ArgumentOutOfRange("capacity", fmt::format("WriteNrbf: capacity {} is above the {} slots of a save list",
                                                         list.capacity, MaxListCapacity));
}

// The list's class record: members _items (a reference to the array that follows), _size, _version.
void WriteListClass(Writer& out, std::string_view element, uint8_t itemsType, std::optional<uint8_t> itemsPrimitive,
                    std::size_t size, int32_t version) {
    out.U8(Record::SystemClassWithMembersAndTypes);
    out.I32(RootId);
    out.String(ListClassName(element));
    // The format keeps four separate runs: all member names, all binary types, the extra type
    // information, then the values. They must be written in this order and with the same member
    // order in each.
    out.I32(3);
    out.String(ItemsMember);
    out.String(SizeMember);
    out.String(VersionMember);
    out.U8(itemsType);
    out.U8(BinaryType::Primitive);
    out.U8(BinaryType::Primitive);
    // Only types that have extra information write it here: a primitive array names its element
    // type, a string array has none. ReadTypeExtra is the reading side of this rule.
    if (itemsPrimitive) out.U8(*itemsPrimitive);
    out.U8(Primitive::Int32);
    out.U8(Primitive::Int32);
    // A forward reference: the caller writes the array with this id right after the class record.
    out.U8(Record::MemberReference);
    out.I32(ArrayId);
    // CheckCapacity has bounded the size by 2^24, so the cast loses nothing.
    out.I32(static_cast<int32_t>(size));
    out.I32(version);
}

void WriteValue(Writer& out, int32_t value) { WriteBoxed(out, Int32ClassName, Primitive::Int32, value); }
void WriteValue(Writer& out, int64_t value) { WriteBoxed(out, Int64ClassName, Primitive::Int64, value); }

void WriteValue(Writer& out, const NrbfList<int32_t>& list) {
    CheckCapacity(list);
    WriteListClass(out, Int32ClassName, BinaryType::PrimitiveArray, Primitive::Int32, list.items.size(), list.version);
    out.U8(Record::ArraySinglePrimitive);
    out.I32(ArrayId);
    out.I32(list.capacity);
    out.U8(Primitive::Int32);
    for (int32_t item : list.items) out.I32(item);
    // The array length is the capacity, so free slots have to be filled: 5 items with capacity 8
    // are followed by three zeros.
    for (std::size_t slot = list.items.size(); slot < static_cast<std::size_t>(list.capacity); ++slot) out.I32(0);
}

void WriteValue(Writer& out, const NrbfList<bool>& list) {
    CheckCapacity(list);
    WriteListClass(out, BooleanClassName, BinaryType::PrimitiveArray, Primitive::Boolean, list.items.size(),
                   list.version);
    out.U8(Record::ArraySinglePrimitive);
    out.I32(ArrayId);
    out.I32(list.capacity);
    out.U8(Primitive::Boolean);
    for (bool item : list.items) out.U8(item ? 1 : 0);
    // As for numbers, free slots are padded up to the capacity, here with one byte each.
    for (std::size_t slot = list.items.size(); slot < static_cast<std::size_t>(list.capacity); ++slot) out.U8(0);
}

// Equal texts share one string object, the way literal texts do on the platform; later occurrences
// are references to the first. Consecutive empty slots, the free capacity included, form one run.
void WriteValue(Writer& out, const NrbfStringList& list) {
    CheckCapacity(list);
    WriteListClass(out, StringClassName, BinaryType::StringArray, std::nullopt, list.items.size(), list.version);
    out.U8(Record::ArraySingleString);
    out.I32(ArrayId);
    out.I32(list.capacity);
    // Maps a text to the id of its first record. Only full string records use up an id; references
    // and nulls do not.
    std::unordered_map<std::string, int32_t> written;
    int32_t nextId = FirstStringId;
    int64_t nulls = 0;
    // Items "a", empty, empty, "a" with capacity 8 come out as string 3, a run of 2, a reference
    // to 3 and a final run of 4.
    for (const std::optional<std::string>& item : list.items) {
        if (!item) {
            ++nulls;
            continue;
        }
        // A pending run goes out before the next string or reference, or that text would be read
        // into an earlier slot. The exchange starts the count anew.
        if (nulls > 0) out.NullRun(std::exchange(nulls, 0));
        if (auto found = written.find(*item); found != written.end()) {
            out.U8(Record::MemberReference);
            out.I32(found->second);
            continue;
        }
        written.emplace(*item, nextId);
        out.U8(Record::BinaryObjectString);
        out.I32(nextId++);
        out.String(*item);
    }
    // Free slots join the empty items at the end of the list: two empty items and three free slots
    // make one run of 5.
    nulls += list.capacity - static_cast<int64_t>(list.items.size());
    if (nulls > 0) out.NullRun(nulls);
}

// Only a starting size for the buffer, which grows if it was too low. An int32_t value converts
// and uses this overload too.
std::size_t ReservedSize(int64_t) { return 64; }
template <class T>
std::size_t ReservedSize(const NrbfList<T>& list) {
    // Free string slots are one null run of a few bytes, whatever the capacity.
    if constexpr (std::is_same_v<T, std::optional<std::string>>) return 256 + list.items.size() * 8;
    // Called before CheckCapacity, so the capacity may still be negative or far too large.
    // Clamping keeps the reservation within reason until the check throws.
    const std::size_t slots = std::min<std::size_t>(static_cast<std::size_t>(std::max(list.capacity, 0)),
                                                    static_cast<std::size_t>(MaxListCapacity));
    return 256 + slots * (std::is_same_v<T, bool> ? 1 : 4);
}

// --- Reader: parsed records ---

enum class ValueKind : uint8_t { Null, NullRun, Primitive, Reference, Object };

// One member value or array slot as it stands in the message.
struct Value {
    ValueKind kind = ValueKind::Null;
    // Type code from the message. Only Boolean, Int32 and Int64 also fill number; other types
    // leave it 0.
    uint8_t primitive = 0;
    int64_t number = 0;  // integer primitives
    int32_t id = 0;      // Reference, Object
    int64_t count = 1;   // NullRun
    std::size_t at = 0;  // offset of the value in the message
};

// The shape of a class record, shared by later records that name it by id. The two type lists are
// either both empty or as long as memberNames.
struct Layout {
    std::string className;
    std::vector<std::string> memberNames;
    std::vector<uint8_t> binaryTypes;     // empty for the untyped class records
    std::vector<uint8_t> primitiveTypes;  // per member, for Primitive members
};

struct ClassObject {
    std::shared_ptr<const Layout> layout;
    std::vector<Value> members;

    // members is filled in the order of memberNames, so one index serves both. A repeated name
    // finds its first entry, and a missing one gives null.
    const Value* Member(std::string_view name) const {
        for (std::size_t i = 0; i < members.size(); ++i)
            if (layout->memberNames[i] == name) return &members[i];
        return nullptr;
    }
};

struct StringObject {
    std::string text;
};

struct ArrayObject {
    // Counts elements, whereas slots holds one Value per record: a null run of 7 adds 7 to the
    // filled length but only one entry to slots.
    int64_t length = 0;
    uint8_t primitive = 0;  // element type of a primitive array; 0 for an array of slots
    // Set for arrays of objects as well as strings; StringList then tests the slots one by one.
    bool slotsOfStrings = false;
    bool singleDimension = true;
    // Left empty for other primitive types, whose bytes are stepped over.
    std::vector<int32_t> numbers;  // Int32 and Boolean elements
    std::vector<Value> slots;
};

struct ParsedObject {
    // Offset of the record's type byte, kept for error messages that arise after parsing.
    std::size_t at = 0;
    std::variant<ClassObject, StringObject, ArrayObject> body;
};

// Supplies the "found" part of error texts, with the bare code in hex for types that have no
// wording here.
std::string RecordName(uint8_t type) {
    switch (type) {
        case Record::SerializationHeader:
            return "a SerializationHeader record";
        case Record::ObjectNull:
            return "an ObjectNull record";
        case Record::ObjectNullMultiple256:
        case Record::ObjectNullMultiple:
            return "a null run";
        case Record::MemberReference:
            return "a MemberReference record";
        case Record::MemberPrimitiveTyped:
            return "a MemberPrimitiveTyped record";
        case Record::MessageEnd:
            return "MessageEnd";
        default:
            return fmt::format("record type 0x{:02X}", type);
    }
}

// Gate for ReadObject, which takes a type it does not know for a class record. Other types must be
// refused before that call.
bool IsObjectRecord(uint8_t type) {
    switch (type) {
        case Record::ClassWithId:
        case Record::SystemClassWithMembers:
        case Record::ClassWithMembers:
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithMembersAndTypes:
        case Record::BinaryObjectString:
        case Record::BinaryArray:
        case Record::ArraySinglePrimitive:
        case Record::ArraySingleObject:
        case Record::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// Bytes of one value of a fixed-size primitive; 0 for the variable-size ones and unknown codes.
int FixedPrimitiveSize(uint8_t type) {
    switch (type) {
        case Primitive::Boolean:
        case Primitive::Byte:
        case Primitive::SByte:
            return 1;
        case Primitive::Int16:
        case Primitive::UInt16:
            return 2;
        case Primitive::Int32:
        case Primitive::UInt32:
        case Primitive::Single:
            return 4;
        case Primitive::Double:
        case Primitive::Int64:
        case Primitive::UInt64:
        case Primitive::TimeSpan:
        case Primitive::DateTime:
            return 8;
        default:
            return 0;
    }
}

// Char and Decimal have no fixed size, so they have to be named here to tell them from unknown
// codes.
bool IsPrimitiveType(uint8_t type) {
    return FixedPrimitiveSize(type) != 0 || type == Primitive::Char || type == Primitive::Decimal;
}

// --- Reader: the record parser ---

class Parser {
public:
    // Keeps views only, so the bytes and the name must outlive the parser. ReadNrbf runs it within
    // a single call.
    Parser(std::span<const uint8_t> data, std::string_view name) : bytes(data), source(name) {}

    NrbfValue Run() {
        ReadHeader();
        for (;;) {
            // Taken before the type byte is read, so errors point at the start of the record.
            const std::size_t at = pos;
            const uint8_t type = U8("a record or MessageEnd (0x0B)");
            if (type == Record::MessageEnd) break;
            if (type == Record::BinaryLibrary) {
                // Library names play no part in the save values but have to be read past to reach
                // the next record.
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(type)) Fail(at, "a record that defines an object, or MessageEnd", RecordName(type));
            ReadObject(type, at, 0);
        }
        // Done after the last record, because a reference may come before its object, as a list's
        // _items does. From here on, Find succeeds for any id held by a stored reference.
        for (const auto& [id, at] : references)
            if (!objects.count(id)) Fail(at, "a reference to an object of the message", fmt::format("id {}", id));
        return ResolveRoot();
    }

private:
    // --- Bytes ---

    [[noreturn]] void Fail(std::size_t at, std::string_view expected, std::string_view found) const {
        throw NrbfError(source, at, expected, found);
    }
    [[noreturn]] void FailEnd(std::string_view expected) const {
        Fail(pos, expected, fmt::format("the end of the file ({} bytes)", bytes.size()));
    }
    // pos moves forward only after a length check, so it does not pass the end and the subtraction
    // cannot wrap.
    std::size_t Left() const { return bytes.size() - pos; }
    void Need(std::size_t count, std::string_view what) const {
        if (Left() < count) FailEnd(what);
    }
    uint64_t Raw(int count, std::string_view what) {
        Need(static_cast<std::size_t>(count), what);
        uint64_t value = 0;
        // Least significant byte first, the counterpart of Writer::Raw. The count may be 0, which
        // reads nothing, and must not exceed 8.
        for (int i = 0; i < count; ++i) value |= uint64_t{bytes[pos + static_cast<std::size_t>(i)]} << (8 * i);
        pos += static_cast<std::size_t>(count);
        return value;
    }
    uint8_t U8(std::string_view what) { return static_cast<uint8_t>(Raw(1, what)); }
    int32_t I32(std::string_view what) { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4, what))); }
    // For lengths and counts: a negative number is an error at its own offset. There is no upper
    // bound here; callers compare with the bytes left or with their own limit.
    int32_t Count(std::string_view what) {
        const std::size_t at = pos;
        const int32_t value = I32(what);
        if (value < 0) Fail(at, what, fmt::format("{}", value));
        return value;
    }
    std::string String(std::string_view what) {
        const std::size_t at = pos;
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Five groups are allowed, at shifts 0, 7, 14, 21 and 28. The bytes AC 02 give 0x2C +
            // (2 << 7) = 300.
            if (shift > 28) Fail(at, fmt::format("the length of {} in at most 5 bytes", what), "a longer length");
            const uint8_t group = U8(what);
            length |= uint64_t{group & 0x7Fu} << shift;
            if ((group & 0x80) == 0) break;
        }
        // Five groups carry 35 bits, so the length can still exceed the int32 range.
        if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Fail(at, fmt::format("the length of {}", what), fmt::format("{}", length));
        // Tested before the string is built, so a false length cannot cause a large allocation.
        if (Left() < length) FailEnd(fmt::format("{} of {} bytes", what, length));
        std::string text(reinterpret_cast<const char*>(bytes.data() + pos), static_cast<std::size_t>(length));
        pos += static_cast<std::size_t>(length);
        return text;
    }

    // --- Records ---

    void ReadHeader() {
        const uint8_t type = U8("the serialization header (0x00)");
        if (type != Record::SerializationHeader) Fail(0, "the serialization header (0x00)", RecordName(type));
        // Only remembered here; ResolveRoot looks the object up once the whole message has been
        // read.
        rootId = I32("the root object id");
        I32("the header id");
        const std::size_t versionAt = pos;
        const int32_t major = I32("the major version");
        const int32_t minor = I32("the minor version");
        if (major != 1 || minor != 0) Fail(versionAt, "format version 1.0", fmt::format("version {}.{}", major, minor));
    }

    void ReadLibrary() {
        I32("a library id");
        String("a library name");
    }

    uint8_t PrimitiveType(std::string_view what) {
        const std::size_t at = pos;
        const uint8_t type = U8(what);
        if (!IsPrimitiveType(type)) Fail(at, what, fmt::format("code {}", type));
        return type;
    }

    // Consumes exactly one value, so that pos lands on the next one. number is filled only for the
    // types a save value can hold; the others are read past.
    void ReadPrimitive(uint8_t type, Value& out) {
        out.kind = ValueKind::Primitive;
        out.primitive = type;
        if (type == Primitive::Char) {
            const std::size_t at = pos;
            const uint8_t lead = U8("a UTF-8 character");
            // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0
            // three. A continuation byte such as 0x80 cannot start a character and gives -1.
            const int extra = lead < 0x80             ? 0
                              : (lead & 0xE0) == 0xC0 ? 1
                              : (lead & 0xF0) == 0xE0 ? 2
                              : (lead & 0xF8) == 0xF0 ? 3
                                                      : -1;
            if (extra < 0) Fail(at, "a UTF-8 character", fmt::format("byte 0x{:02X}", lead));
            Raw(extra, "a UTF-8 character");
            return;
        }
        if (type == Primitive::Decimal) {
            // Decimals stand in the message as text with a length prefix, not as a fixed number of
            // bytes.
            String("a decimal number");
            return;
        }
        const int size = FixedPrimitiveSize(type);
        const uint64_t raw = Raw(size, "a primitive value");
        switch (type) {
            case Primitive::Boolean:
                out.number = raw != 0 ? 1 : 0;
                break;
            case Primitive::Int32:
                // The cast through int32_t restores the sign: FF FF FF FF becomes -1, not
                // 4294967295.
                out.number = static_cast<int32_t>(static_cast<uint32_t>(raw));
                break;
            case Primitive::Int64:
                out.number = static_cast<int64_t>(raw);
                break;
            default:
                break;
        }
    }

    // A member value that is not a raw primitive, or one array slot: a whole record.
    Value ReadValueRecord(bool inArray, int depth) {
        // Goes round again only after a library record, which may stand ahead of the value. The
        // other cases return or throw.
        for (;;) {
            Value value;
            value.at = pos;
            const uint8_t type = U8("a member value record");
            switch (type) {
                case Record::BinaryLibrary:
                    ReadLibrary();
                    continue;
                case Record::MemberReference:
                    value.kind = ValueKind::Reference;
                    value.id = I32("a referenced object id");
                    // Noted for the check at the end of Run, since the target may not have been
                    // read yet.
                    references.emplace_back(value.id, value.at);
                    return value;
                case Record::ObjectNull:
                    value.kind = ValueKind::Null;
                    return value;
                case Record::ObjectNullMultiple256:
                case Record::ObjectNullMultiple:
                    // A run stands for several slots, while a class member is exactly one value.
                    if (!inArray) Fail(value.at, "a member value record", RecordName(type));
                    value.kind = ValueKind::NullRun;
                    value.count = type == Record::ObjectNullMultiple256 ? U8("a null count") : Count("a null count");
                    return value;
                case Record::MemberPrimitiveTyped:
                    ReadPrimitive(PrimitiveType("a primitive type"), value);
                    return value;
                default:
                    if (!IsObjectRecord(type)) Fail(value.at, "a member value record", RecordName(type));
                    value.kind = ValueKind::Object;
                    // The inline object gets its own entry in objects and the value keeps just the
                    // id, so later code treats inline and referenced objects alike.
                    value.id = ReadObject(type, value.at, depth + 1);
                    return value;
            }
        }
    }

    int32_t ReadObject(uint8_t type, std::size_t at, int depth) {
        // Top-level records start at depth 0, and ReadValueRecord adds 1 for each inline object.
        if (depth > MaxNesting) Fail(at, fmt::format("records nested at most {} deep", MaxNesting), "deeper nesting");
        const std::size_t idAt = pos;
        const int32_t id = I32("an object id");
        if (id == 0) Fail(idAt, "a non-zero object id", "0");
        // Catches a plain repeat before the body is read. The insertion further down catches an id
        // that an object nested inside this one has taken.
        if (objects.count(id)) Fail(idAt, "a new object id", fmt::format("id {} again", id));
        ParsedObject object;
        object.at = at;
        switch (type) {
            case Record::BinaryObjectString:
                object.body = StringObject{String("a string")};
                break;
            case Record::ArraySinglePrimitive: {
                ArrayObject array;
                array.length = Count("an array length");
                array.primitive = PrimitiveType("a primitive element type");
                ReadPrimitiveElements(array);
                object.body = std::move(array);
                break;
            }
            case Record::ArraySingleObject:
            case Record::ArraySingleString: {
                ArrayObject array;
                array.length = Count("an array length");
                // Object arrays take the same path as string arrays, so either may back a list of
                // strings.
                array.slotsOfStrings = true;
                ReadSlots(array, depth);
                object.body = std::move(array);
                break;
            }
            case Record::BinaryArray:
                object.body = ReadBinaryArray(depth);
                break;
            // Callers have tested the type with IsObjectRecord, so only the class records are left
            // here.
            default:
                object.body = ReadClass(type, id, depth);
                break;
        }
        // An inline member may have taken the id meanwhile.
        if (!objects.emplace(id, std::move(object)).second)
            Fail(idAt, "a new object id", fmt::format("id {} again", id));
        return id;
    }

    void ReadPrimitiveElements(ArrayObject& array) {
        const auto count = static_cast<std::size_t>(array.length);
        const int size = FixedPrimitiveSize(array.primitive);
        if (size == 0) {  // characters and decimals: each element has its own length
            Value element;
            // An element takes at least one byte, so a count larger than the file runs into the
            // end of the file instead of looping on.
            for (std::size_t i = 0; i < count; ++i) ReadPrimitive(array.primitive, element);
            return;
        }
        const std::size_t total = count * static_cast<std::size_t>(size);
        // The whole block is checked before numbers is resized, so a declared length that the file
        // cannot back allocates nothing.
        if (Left() < total) FailEnd(fmt::format("{} array elements of {} bytes", count, size));
        const uint8_t* data = bytes.data() + pos;
        if (array.primitive == Primitive::Int32) {
            array.numbers.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const uint8_t* at = data + 4 * i;
                array.numbers[i] = static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
                                                        uint32_t{at[3]} << 24);
            }
        } else if (array.primitive == Primitive::Boolean) {
            array.numbers.resize(count);
            for (std::size_t i = 0; i < count; ++i) array.numbers[i] = data[i] != 0 ? 1 : 0;
        }
        // Applies to the other fixed-size types too: their elements are skipped, while length and
        // type code stay for error messages.
        pos += total;
    }

    void ReadSlots(ArrayObject& array, int depth) {
        // Counts array slots, not records, because one null run can fill many slots.
        int64_t filled = 0;
        while (filled < array.length) {
            Value slot = ReadValueRecord(true, depth);
            if (slot.kind == ValueKind::NullRun) {
                // A run must not reach past the end of the array: with 8 slots and 6 filled, at
                // most 2 more nulls fit.
                if (slot.count > array.length - filled)
                    Fail(slot.at, fmt::format("a null run of at most {} slots", array.length - filled),
                         fmt::format("a run of {}", slot.count));
                filled += slot.count;
            } else {
                filled += 1;
            }
            // A run is stored as one entry, so a long stretch of nulls costs no more memory than a
            // single slot.
            array.slots.push_back(slot);
        }
    }

    ArrayObject ReadBinaryArray(int depth) {
        ArrayObject array;
        const std::size_t kindAt = pos;
        const uint8_t kind = U8("an array kind");
        if (kind > 5) Fail(kindAt, "an array kind from 0 to 5", fmt::format("{}", kind));
        const std::size_t rankAt = pos;
        const int32_t rank = I32("an array rank");
        if (rank < 1 || rank > 32) Fail(rankAt, "an array rank from 1 to 32", fmt::format("{}", rank));
        int64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            const std::size_t lengthAt = pos;
            // Checked after each factor. Both total and the new length are below 2^31 at this
            // point, so the 64-bit product cannot overflow.
            total *= Count("an array length");
            if (total > std::numeric_limits<int32_t>::max())
                Fail(lengthAt, "an array of at most 2147483647 elements", "more");
        }
        bool zeroBased = true;
        // Kinds 3 to 5 carry one lower bound per dimension. I32 stands left of the && so that each
        // bound is read even after a non-zero one; the other way round, pos would fall out of
        // step.
        if (kind >= 3)
            for (int32_t i = 0; i < rank; ++i) zeroBased = I32("an array lower bound") == 0 && zeroBased;
        array.length = total;
        // Other shapes are still read in full, which keeps the following records in step, but
        // Items refuses them as a list's array.
        array.singleDimension = rank == 1 && (kind == 0 || kind == 3) && zeroBased;
        const std::size_t typeAt = pos;
        const uint8_t elementType = U8("an element binary type");
        if (elementType > BinaryType::PrimitiveArray)
            Fail(typeAt, "a binary type from 0 to 7", fmt::format("{}", elementType));
        if (elementType == BinaryType::Primitive) {
            array.primitive = PrimitiveType("a primitive element type");
            ReadPrimitiveElements(array);
            return array;
        }
        // Called only to move past the type names; the element type itself is not kept.
        ReadTypeExtra(elementType);
        array.slotsOfStrings = elementType == BinaryType::String || elementType == BinaryType::Object;
        ReadSlots(array, depth);
        return array;
    }

    // Extra type information after a binary type; returns the primitive type for primitive kinds.
    uint8_t ReadTypeExtra(uint8_t binaryType) {
        switch (binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return PrimitiveType("a primitive type");
            case BinaryType::SystemClass:
                String("a class name");
                return 0;
            case BinaryType::Class:
                String("a class name");
                I32("a library id");
                return 0;
            default:
                return 0;
        }
    }

    ClassObject ReadClass(uint8_t type, int32_t id, int depth) {
        ClassObject object;
        // Such a record brings no names or types of its own, only the id of an earlier class
        // record whose layout it shares. The id must already have been read; a forward one is an
        // error.
        if (type == Record::ClassWithId) {
            const std::size_t metadataAt = pos;
            const int32_t metadataId = I32("the id of an earlier class record");
            auto found = layouts.find(metadataId);
            if (found == layouts.end())
                Fail(metadataAt, "the id of an earlier class record", fmt::format("id {}", metadataId));
            object.layout = found->second;
        } else {
            auto layout = std::make_shared<Layout>();
            layout->className = String("a class name");
            const std::size_t countAt = pos;
            const int32_t count = Count("a member count");
            // A member name takes at least its length byte, so a count above the bytes left cannot
            // be true. Testing it first spares a long loop.
            if (static_cast<std::size_t>(count) > Left())
                Fail(countAt, "a member count that fits the file", fmt::format("{}", count));
            for (int32_t i = 0; i < count; ++i) layout->memberNames.push_back(String("a member name"));
            const bool typed =
                type == Record::SystemClassWithMembersAndTypes || type == Record::ClassWithMembersAndTypes;
            if (typed) {
                for (int32_t i = 0; i < count; ++i) {
                    const std::size_t typeAt = pos;
                    const uint8_t binaryType = U8("a member binary type");
                    if (binaryType > BinaryType::PrimitiveArray)
                        Fail(typeAt, "a binary type from 0 to 7", fmt::format("{}", binaryType));
                    layout->binaryTypes.push_back(binaryType);
                }
                // A second pass, because the message holds all type codes first and then the extra
                // information in the same member order. Types without any add a 0, which keeps
                // both lists equally long.
                for (uint8_t binaryType : layout->binaryTypes)
                    layout->primitiveTypes.push_back(ReadTypeExtra(binaryType));
            }
            // Stands after the member types and exists only for the two non-system class records.
            if (type == Record::ClassWithMembers || type == Record::ClassWithMembersAndTypes) I32("a library id");
            object.layout = layout;
        }
        // Registered before the members are read: an inline member may reuse this layout.
        layouts.emplace(id, object.layout);
        const Layout& layout = *object.layout;
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
            // Records without type information leave binaryTypes empty, so their members are read
            // as whole records.
            if (!layout.binaryTypes.empty() && layout.binaryTypes[i] == BinaryType::Primitive) {
                Value value;
                value.at = pos;
                ReadPrimitive(layout.primitiveTypes[i], value);
                object.members.push_back(value);
            } else {
                object.members.push_back(ReadValueRecord(false, depth));
            }
        }
        return object;
    }

    // --- Root ---

    const ParsedObject& Find(int32_t id) const { return objects.at(id); }

    NrbfValue ResolveRoot() {
        auto found = objects.find(rootId);
        // Offset 1 is where the root id stands in the header, right behind its type byte.
        if (found == objects.end())
            Fail(1, fmt::format("a record for the root object id {}", rootId), "no such record");
        const ParsedObject& root = found->second;
        // Other types throw InvalidCast instead of NrbfError, so a caller can tell a wrong kind of
        // value from a broken message.
        if (std::holds_alternative<StringObject>(root.body))
            throw InvalidCast(fmt::format(NotASaveValueText, source, fmt::format("a '{}'", StringClassName)));
        if (std::holds_alternative<ArrayObject>(root.body))
            throw InvalidCast(fmt::format(NotASaveValueText, source, "an array"));
        const ClassObject& rootClass = std::get<ClassObject>(root.body);
        const std::string& name = rootClass.layout->className;
        if (name == Int32ClassName) return static_cast<int32_t>(BoxedValue(root, rootClass, Primitive::Int32));
        if (name == Int64ClassName) return BoxedValue(root, rootClass, Primitive::Int64);
        if (IsListOf(name, Int32ClassName)) return NumberList<int32_t>(root, rootClass, Primitive::Int32);
        if (IsListOf(name, BooleanClassName)) return NumberList<bool>(root, rootClass, Primitive::Boolean);
        if (IsListOf(name, StringClassName)) return StringList(root, rootClass);
        throw InvalidCast(fmt::format(NotASaveValueText, source, fmt::format("a '{}'", name)));
    }

    // The comma ends the element name: for System.Int32, a name that goes on as System.Int32X is
    // refused. The size test comes first and keeps that last index inside the name.
    static bool IsListOf(std::string_view name, std::string_view element) {
        return name.size() > ListPrefix.size() + element.size() && name.starts_with(ListPrefix) &&
               name.substr(ListPrefix.size(), element.size()) == element &&
               name[ListPrefix.size() + element.size()] == ',';
    }

    const Value& Member(const ParsedObject& owner, const ClassObject& object, std::string_view name) const {
        const Value* member = object.Member(name);
        if (!member) Fail(owner.at, fmt::format("a member '{}' in '{}'", name, object.layout->className), "none");
        return *member;
    }

    // Class name and stored type have to agree. A System.Int64 whose m_value is an Int32 is an
    // error and is not widened.
    int64_t BoxedValue(const ParsedObject& owner, const ClassObject& object, uint8_t primitive) const {
        const Value& value = Member(owner, object, BoxedMember);
        if (value.kind != ValueKind::Primitive || value.primitive != primitive)
            Fail(value.at, fmt::format("a primitive '{}' of type code {}", BoxedMember, primitive), Describe(value));
        return value.number;
    }

    std::string Describe(const Value& value) const {
        switch (value.kind) {
            case ValueKind::Null:
            case ValueKind::NullRun:
                return "null";
            case ValueKind::Primitive:
                return fmt::format("a primitive of type code {}", value.primitive);
            case ValueKind::Reference:
            case ValueKind::Object: {
                // Follows the id, so the message names what the value refers to. This works only
                // once Run has checked the references.
                const auto& body = Find(value.id).body;
                if (std::holds_alternative<StringObject>(body)) return "a string";
                if (std::holds_alternative<ArrayObject>(body)) return "an array";
                return fmt::format("a '{}'", std::get<ClassObject>(body).layout->className);
            }
        }
        return "a value";
    }

    // The list's backing array, its _size checked against the array length.
    const ArrayObject& Items(const ParsedObject& owner, const ClassObject& list, int32_t& size,
                             int32_t& version) const {
        const Value& items = Member(owner, list, ItemsMember);
        const Value& sizeValue = Member(owner, list, SizeMember);
        if (sizeValue.kind != ValueKind::Primitive || sizeValue.primitive != Primitive::Int32)
            Fail(sizeValue.at, "an Int32 '_size'", Describe(sizeValue));
        // The version is optional: when it is missing or not a primitive, the list gets 0.
        version = 0;
        if (const Value* versionValue = list.Member(VersionMember);
            versionValue && versionValue->kind == ValueKind::Primitive)
            version = static_cast<int32_t>(versionValue->number);
        if (items.kind != ValueKind::Reference && items.kind != ValueKind::Object)
            Fail(items.at, "an array for '_items'", Describe(items));
        // One lookup serves an inline array and a referenced one, since both have an entry under
        // their id.
        const auto* array = std::get_if<ArrayObject>(&Find(items.id).body);
        if (!array || !array->singleDimension) Fail(items.at, "a one-dimensional array for '_items'", Describe(items));
        // The limit CheckCapacity applies when writing, so the capacity of a list read here can be
        // written again.
        if (array->length > MaxListCapacity)
            Fail(Find(items.id).at,
                 fmt::format("an '_items' length (the list's capacity) of at most {}", MaxListCapacity),
                 fmt::format("{}", array->length));
        size = static_cast<int32_t>(sizeValue.number);
        // A size below the array length is the normal case, the rest being free capacity; a larger
        // one would read past the array.
        if (size < 0 || size > array->length)
            Fail(sizeValue.at, fmt::format("a '_size' from 0 to the array length {}", array->length),
                 fmt::format("{}", size));
        // Every entry of a list costs at least one byte of the message, even a null one, so a
        // declared size beyond that is a damaged or forged file and must not be allocated.
        if (static_cast<std::size_t>(size) > bytes.size())
            Fail(sizeValue.at, fmt::format("a '_size' of at most {}, the length of the message", bytes.size()),
                 fmt::format("{}", size));
        return *array;
    }

    // The element type must match the code in the array record, whatever the class name said.
    // Elements beyond the list's size are dropped and live on only in the capacity.
    template <class T>
    NrbfList<T> NumberList(const ParsedObject& owner, const ClassObject& list, uint8_t primitive) const {
        int32_t size = 0;
        NrbfList<T> result;
        const ArrayObject& array = Items(owner, list, size, result.version);
        // Also guarantees that numbers is filled, which happens only for Int32 and Boolean arrays.
        // The index in the loop below relies on it.
        if (array.primitive != primitive)
            Fail(Find(list.Member(ItemsMember)->id).at, fmt::format("an array of type code {} for '_items'", primitive),
                 array.primitive ? fmt::format("an array of type code {}", array.primitive) : "an array of objects");
        // Items has limited the length to 2^24, so the cast is exact.
        result.capacity = static_cast<int32_t>(array.length);
        for (int32_t i = 0; i < size; ++i) {
            if constexpr (std::is_same_v<T, bool>)
                result.items.push_back(array.numbers[static_cast<std::size_t>(i)] != 0);
            else
                result.items.push_back(static_cast<T>(array.numbers[static_cast<std::size_t>(i)]));
        }
        return result;
    }

    NrbfStringList StringList(const ParsedObject& owner, const ClassObject& list) const {
        int32_t size = 0;
        NrbfStringList result;
        const ArrayObject& array = Items(owner, list, size, result.version);
        if (!array.slotsOfStrings)
            Fail(Find(list.Member(ItemsMember)->id).at, "an array of strings for '_items'",
                 array.primitive ? fmt::format("an array of type code {}", array.primitive) : "an array of objects");
        result.capacity = static_cast<int32_t>(array.length);
        result.items.reserve(static_cast<std::size_t>(size));
        for (const Value& slot : array.slots) {
            // Slots beyond the size are free capacity. With size 3, a string followed by a run of
            // 7 gives the string and two empty items.
            if (static_cast<int32_t>(result.items.size()) >= size) break;
            switch (slot.kind) {
                case ValueKind::Null:
                    result.items.emplace_back();
                    break;
                case ValueKind::NullRun:
                    // Stops at the size as well, because the run may cover empty items and free
                    // slots together.
                    for (int64_t i = 0; i < slot.count && static_cast<int32_t>(result.items.size()) < size; ++i)
                        result.items.emplace_back();
                    break;
                case ValueKind::Reference:
                case ValueKind::Object:
                    // An id that leads to something other than a string falls through to the error
                    // that primitives get.
                    if (const auto* text = std::get_if<StringObject>(&Find(slot.id).body)) {
                        result.items.emplace_back(text->text);
                        break;
                    }
                    [[fallthrough]];
                case ValueKind::Primitive:
                    Fail(slot.at, fmt::format("a string or null in slot {}", result.items.size()), Describe(slot));
            }
        }
        return result;
    }

    std::span<const uint8_t> bytes;
    std::string_view source;
    std::size_t pos = 0;
    int32_t rootId = 0;
    // An object enters once it is complete, so those nested inside it are added first.
    std::map<int32_t, ParsedObject> objects;
    // Kept apart from objects because a layout must be found while its own object is still being
    // read.
    std::map<int32_t, std::shared_ptr<const Layout>> layouts;
    // The id of each reference with the offset of its record, for the check at the end of Run.
    std::vector<std::pair<int32_t, std::size_t>> references;
};

}  // namespace

// --- Public API ---

int32_t GrowthCapacity(std::size_t count) {
    // Capacity doubles from 4 until the count fits: 1 gives 4, 5 gives 8 and 9 gives 16. An empty
    // list has no array slots at all.
    if (count == 0) return 0;
    // 64 bits wide, so doubling past the int32 range does not overflow before the result is
    // clamped.
    int64_t capacity = 4;
    while (static_cast<std::size_t>(capacity) < count) capacity *= 2;
    return static_cast<int32_t>(std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max()));
}

// These short names are for error texts. The message itself carries the full class names built by
// ListClassName.
template <>
std::string_view NrbfTypeName<int32_t>() {
    return "System.Int32";
}
template <>
std::string_view NrbfTypeName<int64_t>() {
    return "System.Int64";
}
template <>
std::string_view NrbfTypeName<NrbfList<int32_t>>() {
    return "List<System.Int32>";
}
template <>
std::string_view NrbfTypeName<NrbfStringList>() {
    return "List<System.String>";
}
template <>
std::string_view NrbfTypeName<NrbfList<bool>>() {
    return "List<System.Boolean>";
}

// Names the type held at run time, where the template names one fixed at compile time. A new type
// in NrbfValue needs its own specialization to work here.
std::string_view NrbfTypeName(const NrbfValue& value) {
    return std::visit([](const auto& held) { return NrbfTypeName<std::decay_t<decltype(held)>>(); }, value);
}

NrbfError::NrbfError(std::string_view source, std::size_t at, std::string_view expected, std::string_view found)
    : std::runtime_error(fmt::format("{}: at offset {}: expected {}, found {}", source, at, expected, found)),
      where(at) {}

std::vector<uint8_t> WriteNrbf(const NrbfValue& value) {
    Writer out;
    out.bytes.reserve(std::visit([](const auto& held) { return ReservedSize(held); }, value));
    out.Header();
    std::visit([&out](const auto& held) { WriteValue(out, held); }, value);
    out.U8(Record::MessageEnd);
    // bytes is a member of out, so it would be copied on return without the explicit move.
    return std::move(out.bytes);
}

NrbfValue ReadNrbf(std::span<const uint8_t> bytes, std::string_view source) { return Parser(bytes, source).Run(); }

// The held type must match exactly: an Int32 save is not widened when int64_t is asked for. value
// is the caller's copy or a moved-in object, so its content can be moved out.
template <class T>
T NrbfAs(NrbfValue value, std::string_view source) {
    if (T* held = std::get_if<T>(&value)) return std::move(*held);
    throw InvalidCast(fmt::format("{}: the save holds a '{}', which cannot be read as '{}'", source,
                                  NrbfTypeName(value), NrbfTypeName<T>()));
}

// The template body stands in this source file, so the types that other sources ask for have to be
// instantiated here. A type left out would fail at link time.
template int32_t NrbfAs<int32_t>(NrbfValue, std::string_view);
template int64_t NrbfAs<int64_t>(NrbfValue, std::string_view);
template NrbfList<int32_t> NrbfAs<NrbfList<int32_t>>(NrbfValue, std::string_view);
template NrbfStringList NrbfAs<NrbfStringList>(NrbfValue, std::string_view);
template NrbfList<bool> NrbfAs<NrbfList<bool>>(NrbfValue, std::string_view);

}  // namespace engine
