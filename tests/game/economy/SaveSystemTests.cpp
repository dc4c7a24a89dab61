/*
 * Checks that each saved value lives in its own "<key>.dat" file, in a fixed binary format, and
 * comes back unchanged. Files written by SaveSystem are compared byte for byte with reference
 * files, and reference files are copied in to be loaded. Other tests cover missing values, refused
 * keys, damaged or mismatched files, dates across time zones and a process killed while saving.
 * The fixture's GameWorld supplies the data folder, the clock and a New York time zone; the
 * first-open date goes to the preference store instead of a file.
 */
#include "game/economy/SaveSystem.h"

#include "engine/core/Exceptions.h"
#include "engine/storage/DateTime.h"
#include "engine/storage/NrbfFile.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Culture.h"
#include "game/building/BuildingKeys.h"
#include "game/economy/EconomyKeys.h"
#include "game/levels/LevelKeys.h"
#include "game/rewards/RewardKeys.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

using game::SaveSystem;

const std::filesystem::path SaveData = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "saves";

// A missing file fails the test through EXPECT_TRUE but still returns an empty vector, so the
// comparison after it also runs.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveSystemTest : public testing::Test {
protected:
    // Names of the files in the data folder other than the preference store's.
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> names;
        // Matching on the prefix also skips companion files whose names start with the database's
        // name.
        for (const auto& entry : std::filesystem::directory_iterator(world.dataDir()))
            if (entry.path().filename().string().rfind("prefs.sqlite3", 0) != 0)
                names.push_back(entry.path().filename().string());
        return names;
    }
    std::filesystem::path File(std::string_view key) const { return world.dataDir() / (std::string(key) + ".dat"); }
    testing_support::GameWorld world{{.zone = engine::TimeZone("America/New_York")}};
};

TEST_F(SaveSystemTest, AFreshInstallReadsTheDefaults) {
    struct Row {
        std::string_view key;
        int32_t whenMissing;
        int32_t expected;
    };
    const Row rows[] = {
        {game::StorageSaveKey::Coin, 0, 0},
        {game::StorageSaveKey::Diamond, 0, 0},
        {game::StorageSaveKey::Tip, game::StorageSaveKey::TipWhenMissing, 3},
        {game::StorageSaveKey::StorageTimer, game::StorageSaveKey::StorageTimerWhenMissing, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(SaveSystem::LoadInt(row.key, row.whenMissing), row.expected);
    }
    // A missing number reads as 0, while a missing list reads as nullopt, so callers can tell a
    // list never saved from one saved empty.
    EXPECT_EQ(SaveSystem::Load<int32_t>(game::DailyRewardSaveKey::Day), 0);
    EXPECT_EQ(SaveSystem::Load<int64_t>(game::DailyRewardSaveKey::Time), 0);
    EXPECT_EQ(SaveSystem::Load<std::vector<int32_t>>(game::HouseGeneratorSaveKey::PlacedParts("w1")), std::nullopt);
    EXPECT_EQ(SaveSystem::Load<std::vector<std::string>>(game::HouseGeneratorSaveKey::BigMapPieces("w1")),
              std::nullopt);
    EXPECT_EQ(SaveSystem::Load<std::vector<bool>>(game::WorldTreeListKey::ListExpandSave), std::nullopt);
    // Reading a missing key must not create its file.
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{});
}

TEST_F(SaveSystemTest, SavesWriteTheRecordsOfEachKindAndLoadThemBack) {
    SaveSystem::SaveInt("Coin", 7);
    EXPECT_EQ(FileBytes(File("Coin")), FileBytes(SaveData / "int32_7.dat"));
    EXPECT_EQ(SaveSystem::LoadInt("Coin", 0), 7);

    SaveSystem::Save<int64_t>("Time", 1234567890123);
    EXPECT_EQ(FileBytes(File("Time")), FileBytes(SaveData / "int64_1234567890123.dat"));
    EXPECT_EQ(SaveSystem::Load<int64_t>("Time"), 1234567890123);

    // Three placed parts: an array of capacity 4 whose last slot is 0.
    SaveSystem::Save<std::vector<int32_t>>("w1", {1, 2, 3});
    // The capacity is part of the bytes, so comparing only the loaded items would miss a wrong
    // one.
    EXPECT_EQ(FileBytes(File("w1")), FileBytes(SaveData / "list_int32_1_2_3_cap4.dat"));
    EXPECT_EQ(SaveSystem::Load<std::vector<int32_t>>("w1"), (std::vector<int32_t>{1, 2, 3}));

    SaveSystem::Save<std::vector<bool>>("list_expand", {true, false, true});
    EXPECT_EQ(FileBytes(File("list_expand")), FileBytes(SaveData / "list_bool_T_F_T_cap4.dat"));
    EXPECT_EQ(SaveSystem::Load<std::vector<bool>>("list_expand"), (std::vector<bool>{true, false, true}));

    const std::vector<std::string> pieces = {"Roof", "Wall", "Roof", "Tower", "Gate"};
    SaveSystem::Save<std::vector<std::string>>("w1_big_map", pieces);
    EXPECT_EQ(SaveSystem::Load<std::vector<std::string>>("w1_big_map"), pieces);
    // Five names outgrow a capacity of 4, which doubles to 8. The repeated "Roof" must also
    // survive as a separate entry.
    EXPECT_EQ(std::get<engine::NrbfStringList>(*engine::NrbfFile::Read(File("w1_big_map"))).capacity, 8);

    SaveSystem::Save<std::vector<int32_t>>("w2", {});
    EXPECT_EQ(FileBytes(File("w2")), FileBytes(SaveData / "list_int32_empty_cap0.dat"));
    // An empty list comes back as a list with no items, not as nullopt.
    EXPECT_EQ(SaveSystem::Load<std::vector<int32_t>>("w2"), std::vector<int32_t>{});
}

TEST_F(SaveSystemTest, FilesOfOtherWritersLoad) {
    // An integer written over a longer list without truncation: the stale tail is ignored.
    std::filesystem::copy_file(SaveData / "extra_int32_7_over_list_stale_tail.dat", File("Coin"));
    EXPECT_EQ(SaveSystem::LoadInt("Coin", 0), 7);
    // A shorter save replaces the whole file.
    SaveSystem::SaveInt("Coin", 8);
    // 54 bytes is a single integer record, so nothing of the longer copied file is left behind it.
    EXPECT_EQ(std::filesystem::file_size(File("Coin")), 54u);
    EXPECT_EQ(SaveSystem::LoadInt("Coin", 0), 8);

    std::filesystem::copy_file(SaveData / "extra_list_string_p_q_cap4_two_nulls_legacy.dat", File("legacy"));
    // The array has four slots but the list's size is two, so the unused null slots must not turn
    // into empty names.
    EXPECT_EQ(SaveSystem::Load<std::vector<std::string>>("legacy"), (std::vector<std::string>{"p", "q"}));
    // A null entry inside the list reads as an empty name.
    engine::NrbfFile::Write(File("nulls"), engine::NrbfStringList{{"a", std::nullopt, "b"}, 4, 3});
    EXPECT_EQ(SaveSystem::Load<std::vector<std::string>>("nulls"), (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(SaveSystemTest, BadFilesFailNamingTheFile) {
    SaveSystem::Save<int64_t>("Time", 5);
    try {
        // The value 5 would fit an int, yet the stored type decides: the load throws instead of
        // converting. ADD_FAILURE is needed because a call that returned normally would otherwise
        // pass unnoticed.
        SaveSystem::LoadInt("Time", 0);
        ADD_FAILURE() << "read a long as an int";
    } catch (const engine::InvalidCast& error) {
        EXPECT_EQ(std::string(error.what()),
                  File("Time").string() + ": the save holds a 'System.Int64', which cannot be read as 'System.Int32'");
    }
    EXPECT_THROW(SaveSystem::Load<std::vector<int32_t>>("Time"), engine::InvalidCast);

    std::ofstream(File("Coin"), std::ios::binary) << "not a save";
    try {
        // The default of 3 is for a missing file only; a damaged one must throw, so that a broken
        // save is not taken for a fresh install.
        SaveSystem::LoadInt("Coin", 3);
        ADD_FAILURE() << "read a bad file";
    } catch (const engine::NrbfError& error) {
        // rfind with position 0 tests for a prefix, leaving the rest of the message free to
        // change.
        EXPECT_EQ(std::string(error.what())
                      .rfind(File("Coin").string() + ": at offset 0: expected the serialization header", 0),
                  0u)
            << error.what();
    }
}

TEST_F(SaveSystemTest, KeysThatWouldLeaveTheDataFolderAreRefused) {
    const std::filesystem::path outside = world.dataDir().parent_path();
    // The last key is built with an explicit length of 3, since a plain literal would stop at the
    // zero byte and become the valid key "a". Saving, loading and deleting must all refuse the
    // same keys.
    for (const std::string& key :
         {std::string(""), std::string("."), std::string(".."), std::string("../Coin"), std::string("a/b"),
          std::string("/tmp/Coin"), std::string("a\\b"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(key);
        try {
            SaveSystem::SaveInt(key, 1);
            ADD_FAILURE() << "saved under a refused key";
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(error.argumentName(), "key");
            EXPECT_NE(std::string(error.what()).find("is refused"), std::string::npos) << error.what();
        }
        EXPECT_THROW(SaveSystem::LoadInt(key, 0), engine::ArgumentError);
        EXPECT_THROW(SaveSystem::DeletePath(key), engine::ArgumentError);
    }
    // This is where "../Coin" would have landed if it had been joined to the data folder
    // unchecked.
    EXPECT_FALSE(std::filesystem::exists(outside / "Coin.dat"));
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{});
    // World identifiers and configured keys with dots and odd characters are used as they are.
    SaveSystem::SaveInt("update_1.0..x", 4);
    EXPECT_TRUE(std::filesystem::exists(File("update_1.0..x")));
}

TEST_F(SaveSystemTest, SaveableKeysAreTheOnesTheStoreKeeps) {
    const std::string longest(247, 'k');  // "<key>.dat.tmp", written first, fills the 255 bytes of a file name
    for (const std::string& key : {std::string("w1"), std::string("update_1.0..x"), std::string("..."), longest}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(SaveSystem::IsSaveableKey(key));
        SaveSystem::SaveInt(key, 7);
        EXPECT_EQ(SaveSystem::LoadInt(key, 0), 7);
    }
    // One more "k" makes the temporary name 256 bytes, one over the limit. IsSaveableKey must
    // agree with what SaveInt really does, so each key is put to both; the kind of exception is
    // left open.
    for (const std::string& key : {std::string(""), std::string("."), std::string(".."), std::string("../x"),
                                   std::string("a/b"), std::string("a\\b"), std::string("a\0b", 3), longest + "k"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(SaveSystem::IsSaveableKey(key));
        EXPECT_ANY_THROW(SaveSystem::SaveInt(key, 7));
    }
}

TEST_F(SaveSystemTest, DeletePathRemovesTheFileOrDoesNothing) {
    // Deleting a key that was never saved must not throw.
    SaveSystem::DeletePath("w1");
    SaveSystem::Save<std::vector<int32_t>>("w1", {4});
    SaveSystem::DeletePath("w1");
    EXPECT_FALSE(std::filesystem::exists(File("w1")));
    EXPECT_EQ(SaveSystem::Load<std::vector<int32_t>>("w1"), std::nullopt);
}

TEST_F(SaveSystemTest, ADateSavedInOneZoneShowsTheSameInstantInAnother) {
    // The clock counts microseconds, hence the factor. 16:00 UTC is noon in New York and 01:00 the
    // next day in Tokyo.
    world.clock().Set(engine::UnixSecondsFromCivil(2024, 7, 4, 16) * 1'000'000);
    SaveSystem::Save<int64_t>(game::DailyRewardSaveKey::Time, engine::DateTime::Now().ToBinary());
    EXPECT_EQ(SaveSystem::Load<int64_t>(game::DailyRewardSaveKey::Time), static_cast<int64_t>(0x88DC9C425BB30000));

    world.engine().SetZone(engine::TimeZone("Asia/Tokyo"));
    const engine::DateTime read =
        engine::DateTime::FromBinary(SaveSystem::Load<int64_t>(game::DailyRewardSaveKey::Time));
    EXPECT_EQ(read, engine::DateTime(2024, 7, 5, 1, 0, 0));
    // The clock has not moved since the save, so the loaded date must equal the present moment in
    // the new zone.
    EXPECT_EQ(read, engine::DateTime::Now());
}

TEST_F(SaveSystemTest, FirstDayOpenIsTodaysLocalDateInTheCurrentCulture) {
    EXPECT_EQ(SaveSystem::GetFirstDayOpen(), "");
    // The current culture outlives the test, so it is put back at the end to keep later tests from
    // formatting dates differently.
    const engine::Culture previous = engine::Culture::Current();
    struct Row {
        const char* culture;
        const char* text;
    };
    // 03:30 UTC on 5 July is still 4 July in New York.
    world.clock().Set(engine::UnixSecondsFromCivil(2024, 7, 5, 3, 30) * 1'000'000);
    for (const Row& row : {Row{"en-US", "7/4/2024"}, Row{"", "07/04/2024"}}) {
        SCOPED_TRACE(row.culture);
        engine::Culture::SetCurrent(*engine::Culture::Find(row.culture));
        SaveSystem::SaveFirstDayOpen();
        EXPECT_EQ(SaveSystem::GetFirstDayOpen(), row.text);
        // The preference holds finished text, so a later change of culture does not alter a date
        // already saved.
        EXPECT_EQ(engine::Prefs::GetString(game::SaveSystemPrefKey::FirstDayOpen), row.text);
    }
    engine::Culture::SetCurrent(previous);
}

// value(i) alternates between a long and a short list, so a torn or mixed file cannot pass as either.
std::vector<int32_t> Value(int32_t i) { return std::vector<int32_t>(i % 2 == 0 ? 3000 : 3, i); }

// A child process saves Value(i) for rising i and reports each i through a pipe once that save has
// returned; the parent kills it at varying moments and loads the file. Because the report follows
// the save, the file may hold the last reported value or the one after it, but nothing older and
// no mixture.
TEST_F(SaveSystemTest, AKilledSaveLeavesThePreviousOrTheNewValue) {
    constexpr std::string_view Key = "w1";
    // A value must exist before the first kill, so that a file is there to load even if the child
    // dies during its first save.
    SaveSystem::Save<std::vector<int32_t>>(Key, Value(0));
    int32_t last = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // Fork only while the background writer is idle: a thread busy allocating at the fork
        // would leave the child a held allocator lock (the sanitizers' allocator deadlocks on it).
        (void)engine::NrbfFile::WaitUntilDurable();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // The count only has to outlast the kill. A child that finished by itself would fail
            // the WIFSIGNALED check.
            for (int32_t i = last + 1; i < last + 1'000'000; ++i) {
                SaveSystem::Save<std::vector<int32_t>>(Key, Value(i));
                // _exit ends the child without running the test program's exit handlers, which
                // belong to the parent.
                if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        // Kill it after a varying number of finished saves, in the middle of the next one.
        const int wanted = 1 + round * 7 % 23;
        int32_t reported = last;
        for (int seen = 0; seen < wanted && ::read(pipeEnds[0], &reported, sizeof reported) == sizeof reported;) ++seen;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        // The child may have reported more saves before the signal arrived, so the pipe is
        // drained. The loop ends because the parent closed its own write end and the child is
        // dead.
        for (int32_t more = 0; ::read(pipeEnds[0], &more, sizeof more) == sizeof more;) reported = more;
        ::close(pipeEnds[0]);

        const std::optional<std::vector<int32_t>> loaded = SaveSystem::Load<std::vector<int32_t>>(Key);
        ASSERT_TRUE(loaded.has_value());
        const bool previous = *loaded == Value(reported);
        // The child can die between finishing a save and reporting it. If 8 was the last report,
        // the file may rightly hold Value(9).
        const bool next = *loaded == Value(reported + 1);
        EXPECT_TRUE(previous || next) << "after save " << reported << " the file holds " << loaded->size() << " items";
        // The next child starts at last + 1, so last must match what the file holds now, or the
        // next round would accept the wrong values.
        last = next ? reported + 1 : reported;
    }
}

}  // namespace
