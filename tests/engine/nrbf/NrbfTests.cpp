/*
 * Checks the reader and writer of the NRBF save format against stored files and against messages
 * put together by hand. Golden rows pair a file with its length and decoded value: one test writes
 * the value and compares the bytes, another reads the bytes and compares the value. The remaining
 * tests take bytes from a stored file, from the writer or from the Bytes builder, alter or cut
 * some of them, and pass them to Read, which must give an exact value or an exception of the
 * expected type. Tests share nothing but read-only files and constants, so they can run in any
 * order.
 */
#include "engine/storage/Nrbf.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {
// Googletest finds this by argument-dependent lookup, so it has to stand in the list's own
// namespace. It prints counts instead of items, which keeps the message short when a long list
// differs.
template <class T>
void PrintTo(const NrbfList<T>& list, std::ostream* out) {
    *out << "list of " << list.items.size() << " (capacity " << list.capacity << ", version " << list.version << ")";
}
}  // namespace engine

namespace {

using engine::NrbfList;
using engine::NrbfStringList;
using engine::NrbfValue;

const std::filesystem::path SaveData = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "saves";
const std::filesystem::path SharedFixtures = VELMORA_SHARED_FIXTURES_DIR;

// Binary mode matters because newline translation would alter the data on some platforms. A
// missing file records a failure but does not stop the test; the caller then goes on with an empty
// vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name given here opens the error messages, which is why expected texts that are matched whole
// start with "test.dat:".
NrbfValue Read(const std::vector<uint8_t>& bytes) { return engine::ReadNrbf(bytes, "test.dat"); }

// Capacity and version are stated by the caller, not derived from the items, so a row can describe
// any layout. An empty optional stands for a null entry, which is distinct from an empty string.
NrbfStringList Strings(std::vector<std::optional<std::string>> items, int32_t capacity, int32_t version) {
    return NrbfStringList{std::move(items), capacity, version};
}

// Little-endian message pieces for hand-built files.
struct Bytes {
    // Each method appends here and returns the builder, so a chained expression reads in the same
    // order as the bytes of the message.
    std::vector<uint8_t> data;
    // Takes an int so that literals need no cast; the low eight bits are kept.
    Bytes& U8(int value) {
        data.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Bytes& I32(int32_t value) {
        // Shifting the unsigned value keeps negative numbers well defined: -4 becomes FC FF FF FF,
        // lowest byte first.
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Bytes& Str(std::string_view text) {
        // The format stores string lengths seven bits per byte, so a single length byte is enough
        // only up to 127. The names used here fit: IntListName has 126 characters and
        // StringListName exactly 127. A longer text would need a second length byte.
        U8(static_cast<int>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // Seventeen bytes: the record byte, the root id, a header id of -1, then major version 1 and
    // minor version 0. The first record after it therefore starts at offset 17, and the major
    // version stands at offset 9, which the malformed rows rely on.
    Bytes& Header(int32_t rootId = 1) { return U8(0x00).I32(rootId).I32(-1).I32(1).I32(0); }
    Bytes& Library(int32_t id) { return U8(0x0C).I32(id).Str("mscorlib, Version=2.0.0.0"); }
};

const std::string IntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const std::string StringListName =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// One stored file with its exact length and the value it decodes to. The length is checked apart
// from the content, so a missing or cut file shows up as a plain number.
struct Golden {
    const char* file;
    std::size_t size;
    NrbfValue value;
};

// Rows listed here must match in both directions, because the write test compares the writer's
// output with the file byte for byte. The sizes can be worked out: an Int32 list takes 205 bytes
// plus 4 for each slot of capacity, giving 221 for capacity 4 and 237 for capacity 8, however many
// slots are in use.
std::vector<Golden> WrittenFixtures() {
    return {
        {"int32_7.dat", 54, int32_t{7}},
        {"int64_1234567890123.dat", 58, int64_t{1234567890123}},
        {"extra_int64_packed_local_NewYork_2024-07-04T1200.dat", 58, int64_t{-8584814980854775807 - 1}},
        {"extra_int64_ticks_1h05m09s.dat", 58, int64_t{39090000000}},
        {"list_int32_1_2_3_cap4.dat", 221, engine::GrownList<int32_t>({1, 2, 3})},
        {"list_int32_1_to_5_cap8.dat", 237, engine::GrownList<int32_t>({1, 2, 3, 4, 5})},
        {"list_int32_empty_cap0.dat", 205, engine::GrownList<int32_t>({})},
        {"list_bool_T_F_T_cap4.dat", 212, engine::GrownList<bool>({true, false, true})},
        {"list_string_a_b_a_cap8.dat", 225, Strings({"a", "b", "a"}, 8, 3)},
        {"extra_list_string_x_y_z_cap4_one_null.dat", 226, Strings({"x", "y", "z"}, 4, 3)},
        {"extra_list_string_a_cap512_null_run_511.dat", 216, Strings({"a"}, 512, 1)},
    };
}

TEST(NrbfTest, WritesEachValueKindByteForByte) {
    for (const Golden& golden : WrittenFixtures()) {
        SCOPED_TRACE(golden.file);
        const std::vector<uint8_t> written = engine::WriteNrbf(golden.value);
        EXPECT_EQ(written.size(), golden.size);
        EXPECT_EQ(written, ReadBytes(SaveData / golden.file));
    }
    // Slots 3 to 7 of the string list are one null run of five.
    const std::vector<uint8_t> strings = engine::WriteNrbf(Strings({"a", "b", "a"}, 8, 3));
    // The slots begin at offset 203. New strings "a" and "b" take 7 bytes each, and the second "a"
    // is a 5-byte reference to the first, so the null run starts at 203 + 14 + 5 = 222. Its count
    // follows in one byte, then comes the message end.
    EXPECT_EQ(strings[222], 0x0D);
    EXPECT_EQ(strings[223], 5);
    EXPECT_EQ(strings[224], 0x0B);
}

// With one string in the list, the run covers capacity minus one slots, and its length decides the
// record. One null is 0A alone, 2 to 255 nulls are 0D with a one-byte count, and from 256 on it is
// 0E with a four-byte count. Capacities 256 and 257 stand on either side of that last border.
TEST(NrbfTest, WritesNullRunsOfEveryLength) {
    struct Row {
        int32_t capacity;
        std::vector<uint8_t> tail;  // after the single string "s"
    };
    for (const Row& row :
         {Row{2, {0x0A}}, Row{3, {0x0D, 0x02}}, Row{256, {0x0D, 0xFF}}, Row{257, {0x0E, 0x00, 0x01, 0x00, 0x00}}}) {
        SCOPED_TRACE(row.capacity);
        std::vector<uint8_t> bytes = engine::WriteNrbf(Strings({"s"}, row.capacity, 1));
        ASSERT_EQ(bytes.back(), 0x0B);
        // Dropping the message end leaves the null record as the last bytes, so the tail can be
        // compared from the back without knowing where the slots begin.
        bytes.pop_back();
        // Guards the iterator subtraction below, which would point before the start of a shorter
        // vector.
        ASSERT_GE(bytes.size(), row.tail.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(row.tail.size()), bytes.end()),
                  row.tail);
        // Reads the same list back to show that the run restores the unused slots: the capacity
        // must survive even though one item is present.
        EXPECT_EQ(std::get<NrbfStringList>(Read(engine::WriteNrbf(Strings({"s"}, row.capacity, 1)))).capacity,
                  row.capacity);
    }
}

TEST(NrbfTest, ListCapacityDoublesFromFour) {
    struct Row {
        std::size_t count;
        int32_t capacity;
    };
    // The first item brings the capacity to 4, and it doubles whenever the count passes it: 9
    // items need 4, 8, 16, and 100 items end at 128. No items means no array slots at all.
    for (const Row& row : {Row{0, 0}, Row{1, 4}, Row{4, 4}, Row{5, 8}, Row{9, 16}, Row{100, 128}, Row{10000, 16384}}) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(engine::GrowthCapacity(row.count), row.capacity);
    }
    // Three items cannot stand in two slots, so the writer refuses the list instead of writing a
    // size larger than its array.
    EXPECT_THROW(engine::WriteNrbf(NrbfList<int32_t>{{1, 2, 3}, 2, 3}), engine::ArgumentOutOfRange);
}

TEST(NrbfTest, ReadsEveryFixture) {
    std::vector<Golden> rows = WrittenFixtures();
    // The rows added from here on are only read. They hold layouts that the reader has to accept
    // but that are not compared with the writer's output.
    rows.push_back({"extra_list_string_p_q_cap4_two_nulls_legacy.dat", 220, Strings({"p", "q"}, 4, 2)});
    // Here the second "a" has a full 7-byte string record of its own instead of a 5-byte
    // reference, and it must decode to the same list.
    rows.push_back({"extra_list_string_a_b_a_cap4_no_shared_object.dat", 226, Strings({"a", "b", "a"}, 4, 3)});
    // The integer's message needs 54 bytes, as in int32_7.dat, yet this file has 221. The reader
    // has to stop at the message end and ignore what follows.
    rows.push_back({"extra_int32_7_over_list_stale_tail.dat", 221, int32_t{7}});
    for (const Golden& golden : rows) {
        SCOPED_TRACE(golden.file);
        const std::vector<uint8_t> bytes = ReadBytes(SaveData / golden.file);
        EXPECT_EQ(bytes.size(), golden.size);
        EXPECT_EQ(Read(bytes), golden.value);
    }
}

TEST(NrbfTest, ReadsOtherValidLayoutsOfTheSameValues) {
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        NrbfValue value;
    };
    // A list whose members come in another order, whose array stands inline, with library records
    // around, an older assembly version and ids other than 1 and 2.
    Bytes inlineItems;
    // The root id is 7, so the reader has to look up the root by the id in the header instead of
    // assuming 1. The size member comes first here, which means members must be matched by name.
    inlineItems.Header(7).Library(3).U8(0x04).I32(7).Str(IntListName).I32(3).Str("_size").Str("_items").Str("_version");
    inlineItems.U8(0x00).U8(0x07).U8(0x00).U8(0x08).U8(0x08).U8(0x08).I32(2);
    // The array stands where the member's value is expected, under a negative id. It has three
    // slots but the size is 2, so the last 0 counts towards the capacity and is left out of the
    // items. The version, 99, follows only after the whole array.
    inlineItems.U8(0x0F).I32(-4).I32(3).U8(0x08).I32(10).I32(20).I32(0);
    inlineItems.I32(99).Library(5).U8(0x0B);

    // The items as a one-dimensional BinaryArray of Int32, referenced before it appears.
    Bytes binaryArray;
    binaryArray.Header().U8(0x04).I32(1).Str(IntListName).I32(3).Str("_items").Str("_size").Str("_version");
    binaryArray.U8(0x07).U8(0x00).U8(0x00).U8(0x08).U8(0x08).U8(0x08).U8(0x09).I32(2).I32(1).I32(1);
    // Record 07 spells out the shape: id 2, array kind 0, one dimension, length 2, then primitive
    // type 8. The size member is 1, so -5 is the single item and 6 is dropped.
    binaryArray.U8(0x07).I32(2).U8(0x00).I32(1).I32(2).U8(0x00).U8(0x08).I32(-5).I32(6).U8(0x0B);

    // Strings referenced before the records that define them, in an object array.
    Bytes forwardStrings;
    forwardStrings.Header().U8(0x04).I32(1).Str(StringListName).I32(3).Str("_items").Str("_size").Str("_version");
    forwardStrings.U8(0x06).U8(0x00).U8(0x00).U8(0x08).U8(0x08).U8(0x09).I32(2).I32(3).I32(3);
    // Four slots: a reference to id 10, a null, an empty string with id 11, and another null. Id
    // 10 is defined only after the array, so the reference cannot be resolved while the slots are
    // being read. The null and the empty string have to stay different in the result.
    forwardStrings.U8(0x10).I32(2).I32(4).U8(0x09).I32(10).U8(0x0A).U8(0x06).I32(11).Str("").U8(0x0A);
    forwardStrings.U8(0x06).I32(10).Str("late").U8(0x0B);

    // A boxed integer without member types, and one that reuses an earlier class layout.
    Bytes untyped;
    // The class record gives no member types, so the value brings its own: a primitive record 08
    // followed by type code 8, then -9.
    untyped.Header().U8(0x02).I32(1).Str("System.Int32").I32(1).Str("m_value").U8(0x08).U8(0x08).I32(-9).U8(0x0B);
    Bytes reused;
    reused.Header().U8(0x04).I32(5).Str("System.Int64").I32(1).Str("m_value").U8(0x00).U8(0x09);
    // The first object, id 5, holds 1 and exists to define the layout. Record 01 then creates
    // object 1 with the layout of object 5 and the value 42. The root is id 1, so the answer must
    // be 42 and not the first integer met.
    reused.I32(1).I32(0).U8(0x01).I32(1).I32(5).I32(42).I32(0).U8(0x0B);

    const Row rows[] = {
        {"inline items", inlineItems.data, NrbfList<int32_t>{{10, 20}, 3, 99}},
        {"binary array", binaryArray.data, NrbfList<int32_t>{{-5}, 2, 1}},
        {"forward strings", forwardStrings.data, Strings({"late", std::nullopt, ""}, 4, 3)},
        {"untyped class", untyped.data, int32_t{-9}},
        {"reused layout", reused.data, int64_t{42}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Read(row.bytes), row.value);
    }
}

TEST(NrbfTest, MalformedFilesFailNamingFileOffsetAndExpectation) {
    const std::vector<uint8_t> ints = ReadBytes(SaveData / "list_int32_1_2_3_cap4.dat");
    const std::vector<uint8_t> strings = ReadBytes(SaveData / "list_string_a_b_a_cap8.dat");
    // Works on its own copy, so the stored bytes stay intact for the next row. It overwrites in
    // place and never lengthens the data, which keeps later offsets valid.
    auto with = [](std::vector<uint8_t> bytes, std::size_t at, std::vector<uint8_t> replacement) {
        std::copy(replacement.begin(), replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    Bytes wrongArray;
    wrongArray.Header().U8(0x04).I32(1).Str(IntListName).I32(3).Str("_items").Str("_size").Str("_version");
    wrongArray.U8(0x07).U8(0x00).U8(0x00).U8(0x08).U8(0x08).U8(0x08).U8(0x09).I32(2).I32(1).I32(1);
    // The list declares an Int32 array, type code 8, but the referenced array has type code 9 with
    // a single eight-byte element.
    wrongArray.U8(0x0F).I32(2).I32(1).U8(0x09).I32(7).I32(0).U8(0x0B);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Each row spoils one thing and names the offset to be reported. That offset can lie before
    // the changed byte: a null run is reported at its record, 222, although its count is at 223.
    // Three of the eight slots are filled, so 5 is the longest run that fits and 6 must fail.
    const Row rows[] = {
        {"empty file",
         {},
         "test.dat: at offset 0: expected the serialization header (0x00), found the end of the file"},
        {"unknown record", with(ints, 17, {0x14}), "at offset 17: expected a record that defines an object"},
        {"version 2.0", with(ints, 9, {0x02}), "at offset 9: expected format version 1.0, found version 2.0"},
        {"size beyond the array", with(ints, 186, {0x05}),
         "at offset 186: expected a '_size' from 0 to the array length 4, found 5"},
        {"negative size", with(ints, 186, {0xFF, 0xFF, 0xFF, 0xFF}), "at offset 186: expected a '_size' from 0"},
        {"null run too long", with(strings, 223, {0x06}),
         "at offset 222: expected a null run of at most 5 slots, found a run of 6"},
        {"dangling reference", with(strings, 218, {0x09}),
         "at offset 217: expected a reference to an object of the message, found id 9"},
        {"string beyond the data", with(strings, 208, {0x7F}), "at offset 209: expected a string of 127 bytes"},
        {"missing message end", std::vector<uint8_t>(ints.begin(), ints.end() - 1),
         "at offset 220: expected a record or MessageEnd (0x0B), found the end of the file (220 bytes)"},
        {"wrong array type", wrongArray.data,
         "at offset 194: expected an array of type code 8 for '_items', found an array of type code 9"},
        {"duplicate id", with(strings, 211, {0x03}), "at offset 211: expected a new object id, found id 3 again"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Read(row.bytes);
            // Reached only when Read returns normally. An exception of another type is not caught
            // here, so it also fails the test.
            ADD_FAILURE() << "read without an error";
        } catch (const engine::NrbfError& error) {
            // Looks for the text inside the message, so most rows can leave out the file name and
            // the closing details.
            EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
        }
    }
}

// Null runs let a few bytes declare millions of entries; the reader must refuse such files before
// it allocates anything for them.
TEST(NrbfTest, DeclaredSizesBeyondWhatTheFileCanHoldFailNamingFieldValueAndLimit) {
    const std::vector<uint8_t> hostile = ReadBytes(SaveData / "hostile_list_string_size_16777216_in_209_bytes.dat");
    ASSERT_EQ(hostile.size(), 209u);
    // An empty list whose array declares 2^31-1 slots, all in one null run.
    std::vector<uint8_t> hugeCapacity = engine::WriteNrbf(Strings({}, 8, 0));
    // The rest is replaced by ten bytes: the array length 2^31-1, a 0E run with the same count,
    // and the message end. Length and run agree with each other, so nothing but the capacity limit
    // can turn the file down.
    hugeCapacity.resize(199);  // up to the array length
    for (int byte : {0xFF, 0xFF, 0xFF, 0x7F, 0x0E, 0xFF, 0xFF, 0xFF, 0x7F, 0x0B})
        hugeCapacity.push_back(static_cast<uint8_t>(byte));
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Two separate limits are at work. A size may not exceed the length of the message, and a
    // capacity may not exceed 16777216. The first row's size equals the largest allowed capacity,
    // so it has to be refused by comparison with the 209 bytes.
    const Row rows[] = {
        {"16777216 entries in 209 bytes", hostile,
         "test.dat: at offset 186: expected a '_size' of at most 209, the length of the message, found 16777216"},
        {"capacity 2^31-1", hugeCapacity,
         "test.dat: at offset 194: expected an '_items' length (the list's capacity) of at most 16777216, found "
         "2147483647"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Read(row.bytes);
            ADD_FAILURE() << "read without an error";
        } catch (const engine::NrbfError& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }

    // The largest capacity a save list can have still round-trips, cheaply for strings.
    const NrbfStringList largest = Strings({"s"}, int32_t{1} << 24, 1);
    EXPECT_EQ(std::get<NrbfStringList>(Read(engine::WriteNrbf(largest))), largest);
    EXPECT_THROW(engine::WriteNrbf(Strings({"s"}, (int32_t{1} << 24) + 1, 1)), engine::ArgumentOutOfRange);
}

TEST(NrbfTest, EveryTruncationFailsCleanly) {
    for (const char* file : {"int32_7.dat", "int64_1234567890123.dat", "list_int32_1_2_3_cap4.dat",
                             "list_string_a_b_a_cap8.dat", "list_bool_T_F_T_cap4.dat"}) {
        const std::vector<uint8_t> bytes = ReadBytes(SaveData / file);
        // Stops one short of the full length. The last byte is the message end, so even the
        // longest cut lacks it and has to fail.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(testing::Message() << file << " cut at " << length);
            EXPECT_THROW(Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))),
                         engine::NrbfError);
        }
    }
}

TEST(NrbfTest, CorruptedBytesGiveAValueOrAnErrorNeverACrash) {
    for (const char* file : {"list_int32_1_2_3_cap4.dat", "list_string_a_b_a_cap8.dat",
                             "extra_list_string_a_cap512_null_run_511.dat", "list_bool_T_F_T_cap4.dat"}) {
        const std::vector<uint8_t> original = ReadBytes(SaveData / file);
        for (std::size_t at = 0; at < original.size(); ++at) {
            // Four values are tried at each position: zero, all bits set, 7F as the largest
            // positive signed byte, and the original with its lowest bit flipped. The last one
            // makes small steps, such as a record type 04 turning into 05.
            for (uint8_t replacement :
                 {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}, static_cast<uint8_t>(original[at] ^ 1)}) {
                std::vector<uint8_t> bytes = original;
                bytes[at] = replacement;
                // A changed byte may still leave a readable value, so returning normally is fine.
                // A damaged file may also describe an object of another type, hence InvalidCast.
                // The general handler comes last and reports anything else, such as a failed
                // allocation.
                try {
                    Read(bytes);
                } catch (const engine::NrbfError&) {
                } catch (const engine::InvalidCast&) {
                } catch (const std::exception& other) {
                    ADD_FAILURE() << file << " byte " << at << " = " << int{replacement} << ": " << other.what();
                }
            }
        }
    }
}

TEST(NrbfTest, AskingForAnotherTypeIsAnInvalidCast) {
    const NrbfValue stored = Read(ReadBytes(SaveData / "int64_1234567890123.dat"));
    try {
        // The second argument is there for the error message, which names the file and both types.
        // No conversion between integer widths takes place, even where one might fit.
        engine::NrbfAs<int32_t>(stored, "Time.dat");
        ADD_FAILURE() << "cast without an error";
    } catch (const engine::InvalidCast& error) {
        EXPECT_STREQ(error.what(), "Time.dat: the save holds a 'System.Int64', which cannot be read as 'System.Int32'");
    }
    EXPECT_THROW(engine::NrbfAs<NrbfStringList>(Read(ReadBytes(SaveData / "list_int32_1_2_3_cap4.dat")), "x"),
                 engine::InvalidCast);
    EXPECT_EQ(engine::NrbfAs<int64_t>(stored, "Time.dat"), 1234567890123);
}

// Files written by the platform itself, kept with the shared reference material.
TEST(NrbfTest, PlatformFilesReadAndMatchOurWriter) {
    const std::filesystem::path folder = SharedFixtures / "nrbf-platform";
    // The shared folder may be absent on a machine; the test is then marked as skipped and not as
    // failed.
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no platform files at " << folder;
    struct Row {
        const char* file;
        NrbfValue value;
    };
    const Row rows[] = {
        {"dotnet-runtime_int32_MinValue.dat", std::numeric_limits<int32_t>::min()},
        {"dotnet-runtime_int32_MaxValue.dat", std::numeric_limits<int32_t>::max()},
        {"dotnet-runtime_int64_MinValue.dat", std::numeric_limits<int64_t>::min()},
        {"dotnet-runtime_int64_MaxValue.dat", std::numeric_limits<int64_t>::max()},
        {"touki_ListInt32_1_2_3_5_8.dat", NrbfList<int32_t>{{1, 2, 3, 5, 8}, 8, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::vector<uint8_t> bytes = ReadBytes(folder / row.file);
        EXPECT_EQ(Read(bytes), row.value);
        // Rewriting the expected value must give the platform's own bytes, so agreement does not
        // rest on our reader and writer sharing a mistake.
        EXPECT_EQ(engine::WriteNrbf(row.value), bytes);
    }
    // These files have to be refused because of what they hold, so the error must be InvalidCast
    // and not the NrbfError used for damaged data.
    for (const char* file : {"tvarney_string_array.dat", "tvarney_game_data.dat"}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(Read(ReadBytes(folder / file)), engine::InvalidCast);
    }
}

}  // namespace
