/*
 * Checks the preference store, which serves keys from memory and writes changes through to an
 * SQLite file. Most tests set values in one store, let it close with its block and open another on
 * the same path, since only that shows what reached the file. A file that cannot be used is moved
 * aside and a fresh one started, while a file that is locked, read-only or on a full disk is left
 * in place and its changes wait in memory. The last test goes through the static Prefs calls,
 * which use the current engine's store. The captured log shows which of these cases are reported
 * as errors.
 */
#include "engine/storage/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/StorageFaults.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PrefStore;

// A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the content unless another mode is passed; binary output is added in any case.
void WriteBytes(const fs::path& file, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(file, std::ios::binary | std::ios::out | mode);
    out << bytes;
}

// Uses a connection of its own, as another program would. SQLite can hand out a connection even
// when opening fails, so it is closed on both paths; closing a null one does nothing.
bool RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    const bool ok =
        sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

class PrefStoreTest : public testing::Test {
protected:
    // Runs while the members still exist. The error code keeps a folder that cannot be removed
    // from throwing out of the destructor.
    ~PrefStoreTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Both texts have to be in the same error line; two lines with one text each do not count.
    bool LoggedErrorNaming(std::string_view first, std::string_view second) const {
        for (const engine::LogLine& line : log.lines())
            if (line.level == LogLevel::Error && line.text.find(first) != std::string::npos &&
                line.text.find(second) != std::string::npos)
                return true;
        return false;
    }

    // Error lines of changes that did not reach the file.
    int WriteFailureLines() const {
        // Counts by a phrase of the store's own message, so rewording that message makes this
        // return 0.
        int count = 0;
        for (const engine::LogLine& line : log.lines())
            if (line.level == LogLevel::Error && line.text.find("the change is kept in memory") != std::string::npos)
                ++count;
        return count;
    }

    // How long a store waits for a lock before it gives up. The lock tests run into this wait on
    // purpose, so it is kept short.
    static constexpr std::chrono::milliseconds ShortLockWait{5};
    // In place before a test body makes its first store, so errors from opening are captured too.
    engine::CapturingLog log;
    fs::path folder = testing_support::MakeTempFolder("velmora-prefs");
    // Built from folder, so it must stay declared below it: members are initialised in order of
    // declaration.
    fs::path file = folder / PrefStore::FileName;
};

TEST_F(PrefStoreTest, MissingKeysGiveTheDefaults) {
    PrefStore store(file);
    EXPECT_FALSE(store.HasKey("Tutorial"));
    EXPECT_EQ(store.GetInt("Tutorial"), 0);
    EXPECT_EQ(store.GetInt("Music", 1), 1);
    EXPECT_EQ(store.GetFloat("brighten_slider_key"), 0.0f);
    EXPECT_EQ(store.GetFloat("brighten_slider_key", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("First_Day_Open"), "");
    EXPECT_EQ(store.GetString("personalization", "none"), "none");
    // Asking for a missing key is normal and leaves nothing in the log.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefStoreTest, EachTypeIsPresentEvenAtZeroAndOtherTypesReadAsDefault) {
    enum class Kind { Int, Float, Text };
    PrefStore store(file);
    for (const Kind kind : {Kind::Int, Kind::Float, Kind::Text}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // One key per kind, so no value set in an earlier round can influence the next.
        const std::string key = "path_" + std::to_string(static_cast<int>(kind));
        if (kind == Kind::Int) store.SetInt(key, 0);
        if (kind == Kind::Float) store.SetFloat(key, 0.0f);
        if (kind == Kind::Text) store.SetString(key, "");
        EXPECT_TRUE(store.HasKey(key));
        // The wrong getter returns its default and does not convert: the integer 0 read as a float
        // gives -7.5, not 0.
        EXPECT_EQ(store.GetInt(key, -7), kind == Kind::Int ? 0 : -7);
        EXPECT_EQ(store.GetFloat(key, -7.5f), kind == Kind::Float ? 0.0f : -7.5f);
        EXPECT_EQ(store.GetString(key, "fallback"), kind == Kind::Text ? "" : "fallback");
    }

    // A key holds one value of one kind. Setting it with another kind replaces the old value, so
    // the integer 250 is gone once the text is stored.
    store.SetInt("coin", 250);
    store.SetString("coin", "two hundred");
    EXPECT_EQ(store.GetInt("coin", -1), -1);
    EXPECT_EQ(store.GetString("coin"), "two hundred");
    store.SetFloat("coin", 2.5f);
    EXPECT_EQ(store.GetString("coin", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("coin"), 2.5f);
}

// The keys a store opens with, as another tool may have left them: each read with its kind, and a
// row of no kind the game reads is present but reads as the default, as long as nothing replaces it.
TEST_F(PrefStoreTest, RowsFoundInTheFileAreReadWithTheirKinds) {
    { PrefStore(file).SetInt("Tutorial", 2); }
    // The columns are key, kind and value, with kind 0 for integers, 1 for floats and 2 for texts.
    // Floats are stored as their bits: 1056964608 is 0x3F000000, which is 0.5f. The last two rows
    // are a kind that does not exist and an integer row holding a text.
    ASSERT_TRUE(RunSql(file,
                       "INSERT INTO prefs VALUES ('scroll', 1, 1056964608), ('name', 2, 'Farm'), "
                       "('odd', 9, 5), ('textAsInt', 0, 'five')"));
    PrefStore store(file);
    EXPECT_EQ(store.GetInt("Tutorial"), 2);
    EXPECT_EQ(store.GetFloat("scroll"), 0.5f);
    EXPECT_EQ(store.GetString("name"), "Farm");
    for (const char* key : {"odd", "textAsInt"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store.HasKey(key));
        EXPECT_EQ(store.GetInt(key, -1), -1);
        EXPECT_EQ(store.GetString(key, "none"), "none");
    }
    // Such rows are not stuck: a set replaces the row together with its kind, and a delete removes
    // it.
    store.SetInt("odd", 3);
    store.DeleteKey("textAsInt");
    EXPECT_EQ(store.GetInt("odd"), 3);
    EXPECT_FALSE(store.HasKey("textAsInt"));
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefStoreTest, KeysAreCaseSensitiveAndTakenVerbatim) {
    // Keys that differ only in case, one that continues another, one that would end the statement
    // if it were pasted into SQL, one with letters beyond ASCII and one with a space.
    const std::vector<std::string> keys = {"Tutorial",         "tutorial", "Tutorial2",
                                           "Tutorial_2",       "",         "x'); DELETE FROM prefs; --",
                                           "Đền Hùng_big_map", "time_ 12"};
    {
        PrefStore store(file);
        // Every key gets its own number, so two keys falling together would show. If case were
        // ignored, "Tutorial" would read 2, the number of "tutorial", instead of 1.
        for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i + 1));
        store.SetInt("int_limits_low", std::numeric_limits<int32_t>::min());
        store.SetInt("int_limits_high", std::numeric_limits<int32_t>::max());
    }
    // The first store is closed, so these values come from the file.
    PrefStore reopened(file);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(reopened.GetInt(keys[i]), static_cast<int32_t>(i + 1));
    }
    EXPECT_FALSE(reopened.HasKey("TUTORIAL"));
    EXPECT_EQ(reopened.GetInt("int_limits_low"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reopened.GetInt("int_limits_high"), std::numeric_limits<int32_t>::max());
}

TEST_F(PrefStoreTest, DeletingRemovesKeysForGood) {
    {
        PrefStore store(file);
        store.SetInt("PurchaseDataKey", 1);
        store.SetString("personalization", "{\"link\":\"Farm\",\"isLocal\":true}");
        store.SetFloat("scroll", 0.5f);
        store.DeleteKey("PurchaseDataKey");
        // Deleting a key that was never set is no error; the log is checked for that at the end.
        store.DeleteKey("never_set");
        EXPECT_FALSE(store.HasKey("PurchaseDataKey"));
        EXPECT_EQ(store.GetInt("PurchaseDataKey", 9), 9);
        EXPECT_TRUE(store.HasKey("personalization"));
    }
    {
        PrefStore store(file);
        EXPECT_FALSE(store.HasKey("PurchaseDataKey"));
        EXPECT_EQ(store.GetString("personalization"), "{\"link\":\"Farm\",\"isLocal\":true}");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("personalization"));
        EXPECT_FALSE(store.HasKey("scroll"));
        // Set after DeleteAll in the same store, so the third store shows that the removal and the
        // later change reached the file in that order.
        store.SetInt("Tutorial", 2);
    }
    PrefStore store(file);
    EXPECT_FALSE(store.HasKey("scroll"));
    EXPECT_EQ(store.GetInt("Tutorial"), 2);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefStoreTest, FloatsAndTextsSurviveReopeningBitForBit) {
    // Values that are easily lost on a way through text or arithmetic: the sign of zero, the
    // smallest and largest magnitudes, an infinity, and two NaNs whose exact bits matter.
    const std::vector<float> floats = {0.73f,
                                       0.1f,
                                       -0.0f,
                                       1.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7FC01234u),  // NaN with a payload
                                       std::bit_cast<float>(0xFF800001u)};
    const std::string longText(100'000, 'x');
    const std::string utf8 = "Xin chào — ยินดีต้อนรับ — Привет";
    {
        PrefStore store(file);
        for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        store.SetString("long", longText);
        store.SetString("utf8", utf8);
        // Compared as bits, because a NaN is not equal to itself and -0.0f equals 0.0f. This first
        // pass reads the store that set them, the one below a store opened on the file.
        for (size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("f" + std::to_string(i))),
                      std::bit_cast<uint32_t>(floats[i]));
    }
    PrefStore store(file);
    for (size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(i);
        // With 42 as the default, a missing key cannot be mistaken for a stored zero.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("f" + std::to_string(i), 42.0f)),
                  std::bit_cast<uint32_t>(floats[i]));
    }
    EXPECT_EQ(store.GetString("long"), longText);
    EXPECT_EQ(store.GetString("utf8"), utf8);
}

TEST_F(PrefStoreTest, AChangeSurvivesTheProcessBeingKilledRightAfterIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The store is opened in the child because an SQLite connection must not be carried across
        // a fork.
        PrefStore store(file);
        store.SetInt("Tutorial", 2);
        store.SetFloat("brighten_slider_key", 0.37f);
        store.SetString("First_Day_Open", "12/23/2026");
        // SIGKILL cannot be caught, so the store's destructor never runs. What is in the file must
        // have been put there by the setters themselves.
        kill(getpid(), SIGKILL);
        // Reached only if the kill fails. It leaves without running destructors or the rest of the
        // test program.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    PrefStore store(file);
    EXPECT_EQ(store.GetInt("Tutorial"), 2);
    EXPECT_EQ(store.GetFloat("brighten_slider_key"), 0.37f);
    EXPECT_EQ(store.GetString("First_Day_Open"), "12/23/2026");
    // A file left by a killed process is a normal find, not damage, and is opened without an
    // error.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefStoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Row {
        const char* name;
        // Returns false when the damage could not be made, which stops the test before it checks a
        // healthy file.
        std::function<bool(const fs::path&)> damage;
        const char* reason;  // part of the logged error
    };
    const std::vector<Row> rows = {
        {"garbage bytes",
         [](const fs::path& at) {
             WriteBytes(at, std::string(5000, '\x5A') + "not a database");
             return true;
         },
         "not a database"},
        {"another program's database",
         [](const fs::path& at) { return RunSql(at, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
         "something else"},
        {"other columns",
         [](const fs::path& at) {
             // The version number is set as well, so the table is refused for its columns, and the
             // message names the missing "kind".
             return RunSql(at, "CREATE TABLE prefs (name TEXT PRIMARY KEY, data); PRAGMA user_version = 1");
         },
         "kind"},
        {"newer layout",
         [](const fs::path& at) {
             { PrefStore(at).SetInt("Tutorial", 1); }
             // Apart from the version number this is a good store. It must be kept whole and not
             // be read as if it had the known layout.
             return RunSql(at, "PRAGMA user_version = 2");
         },
         "layout version 2"},
        {"damaged table page",
         [](const fs::path& at) {
             {
                 PrefStore store(at);
                 // Enough changes to have a table page beyond the first page of the file.
                 for (int i = 0; i < 50; ++i) store.SetInt("level_" + std::to_string(i), i);
             }
             std::string bytes = ReadBytes(at);
             // Two pages of 4096 bytes are needed for the damage below, and no log may be left,
             // since SQLite would take newer copies of the pages from there and miss the damage.
             if (bytes.size() < 8192 || fs::exists(at.string() + "-wal")) return false;
             // Overwrites the start of the second page. The file header in the first page stays
             // intact, so the file still opens as a database and the integrity check has to find
             // the fault.
             bytes.replace(4096, 64, std::string(64, '\xFF'));
             WriteBytes(at, bytes);
             return true;
         },
         "integrity check"},
        {"a folder in its place",
         [](const fs::path& at) {
             fs::create_directory(at);
             return true;
         },
         "unable to open"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The distance from the first row is the row's index. Each row gets its own folder, so its
        // moved file is always the first copy there.
        const fs::path rowFolder = folder / std::to_string(&row - rows.data());
        fs::create_directory(rowFolder);
        const fs::path at = rowFolder / PrefStore::FileName;
        ASSERT_TRUE(row.damage(at));
        // Both are noted before the store opens, because opening moves the path aside.
        const bool wasFolder = fs::is_directory(at);
        const std::string damagedBytes = wasFolder ? "" : ReadBytes(at);
        log.Clear();

        {
            PrefStore store(at);
            EXPECT_TRUE(LoggedErrorNaming(at.string(), (at.string() + ".damaged-1")));
            EXPECT_TRUE(LoggedErrorNaming(at.string(), row.reason));
            EXPECT_FALSE(store.HasKey("Tutorial"));
            store.SetInt("Tutorial", 2);
        }
        const fs::path moved = at.string() + ".damaged-1";
        // A folder in the file's place is moved as it is, like a file.
        EXPECT_EQ(fs::is_directory(moved), wasFolder);
        if (!wasFolder) {
            // A plain true or false check, so that a failure does not print thousands of raw
            // bytes.
            EXPECT_TRUE(ReadBytes(moved) == damagedBytes);
        }

        log.Clear();
        // The replacement is a real file: its value survives reopening, and the damage is not
        // reported a second time.
        PrefStore reopened(at);
        EXPECT_EQ(reopened.GetInt("Tutorial"), 2);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(PrefStoreTest, RepeatedDamageKeepsEveryEarlierCopyWithItsLog) {
    WriteBytes(file, std::string(3000, '\x01'));
    // The log SQLite keeps beside a database. It has to move together with its file, or it would
    // be left next to the fresh one it does not belong to.
    WriteBytes(file.string() + "-wal", "first log");
    { PrefStore store(file); }
    // Damages the fresh file that the first store left. Number 1 is taken by then, so this copy
    // becomes number 2 and the earlier one stays as it was.
    WriteBytes(file, std::string(3000, '\x02'));
    { PrefStore store(file); }

    EXPECT_TRUE(ReadBytes(file.string() + ".damaged-1") == std::string(3000, '\x01'));
    EXPECT_EQ(ReadBytes(file.string() + ".damaged-1-wal"), "first log");
    EXPECT_TRUE(ReadBytes(file.string() + ".damaged-2") == std::string(3000, '\x02'));
    EXPECT_TRUE(LoggedErrorNaming(file.string(), ".damaged-2"));
    PrefStore store(file);
    store.SetInt("coin", 5);
    EXPECT_EQ(store.GetInt("coin"), 5);
}

TEST_F(PrefStoreTest, AFileHeldByAnotherProgramIsLeftAloneAndChangesWaitInMemory) {
    {
        PrefStore store(file);
        store.SetInt("Tutorial", 2);
        store.SetInt("PlayTime", 7);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything. Other connections can still read but
    // not write until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        PrefStore store(file, ShortLockWait);
        EXPECT_EQ(store.GetInt("Tutorial"), 2);  // the keys stay readable while it is held
        // A lock is expected to pass, so the store still counts as one that takes writes, unlike a
        // store on a read-only file.
        EXPECT_TRUE(store.TakesWrites());
        store.SetInt("Tutorial", 5);
        store.DeleteKey("PlayTime");
        EXPECT_TRUE(store.LastWriteFailed());
        EXPECT_NE(store.LastWriteError().find("locked"), std::string::npos) << store.LastWriteError();
        // Two changes failed, but a run of failures is logged once.
        EXPECT_EQ(WriteFailureLines(), 1);
        EXPECT_EQ(store.GetInt("Tutorial"), 5);
        EXPECT_FALSE(store.HasKey("PlayTime"));

        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        store.SetInt("Music", 0);  // the file takes writes again: the kept changes go with it
        EXPECT_FALSE(store.LastWriteFailed());
        EXPECT_EQ(store.LastWriteError(), "");
    }
    sqlite3_close(other);
    // A locked file is healthy and must never be treated as damaged.
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
    PrefStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Tutorial"), 5);
    EXPECT_FALSE(reopened.HasKey("PlayTime"));
    // The default of 1 tells the stored 0 apart from a missing key.
    EXPECT_EQ(reopened.GetInt("Music", 1), 0);
}

// Setting what the file already holds asks nothing of it: scenes set their settings each time they
// start. Shown with the file locked, where any write would fail.
TEST_F(PrefStoreTest, SettingTheValueAlreadyStoredLeavesTheFileAlone) {
    // Opened before the lock is taken, so the first two values are written normally.
    PrefStore store(file, ShortLockWait);
    store.SetInt("Tutorial", 2);
    store.SetFloat("Brightness", 0.5f);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("Tutorial", 2);
    store.SetFloat("Brightness", 0.5f);
    // Removing a key that is not there changes nothing, so it must not try to write either.
    store.DeleteKey("never_set");
    EXPECT_FALSE(store.LastWriteFailed());
    EXPECT_EQ(WriteFailureLines(), 0);
    store.SetFloat("Brightness", -0.0f);  // other bits: a change
    EXPECT_TRUE(store.LastWriteFailed());
    store.SetFloat("Brightness", 0.5f);  // back to the file's value, with a change still waiting
    EXPECT_TRUE(store.LastWriteFailed());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.SetInt("Tutorial", 3);
    EXPECT_FALSE(store.LastWriteFailed());
    EXPECT_EQ(store.GetFloat("Brightness"), 0.5f);
}

TEST_F(PrefStoreTest, ALockHeldUntilTheEndLeavesTheFileAsItWas) {
    { PrefStore(file).SetInt("Tutorial", 2); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        PrefStore store(file, ShortLockWait);
        store.SetInt("Tutorial", 5);
        EXPECT_EQ(store.GetInt("Tutorial"), 5);
    }
    // The kept change existed only in the store's memory. When the store goes while the lock is
    // still held, the change is reported as lost and the file keeps its 2.
    EXPECT_TRUE(LoggedErrorNaming(file.string(), "lost"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
    EXPECT_EQ(PrefStore(file).GetInt("Tutorial"), 2);
}

// A file or folder that may only be read: the player's keys stay visible, changes stay in memory,
// and the failure is logged once, however often the game writes.
TEST_F(PrefStoreTest, AReadOnlyFileOrFolderKeepsItsKeysVisible) {
    struct Row {
        const char* name;
        // True protects the folder instead of the file. The file itself may then be writable, but
        // SQLite cannot create its log beside it.
        bool wholeFolder;
    };
    for (const Row& row : {Row{"read-only file", false}, Row{"read-only folder", true}}) {
        SCOPED_TRACE(row.name);
        const fs::path rowFolder = folder / (row.wholeFolder ? "folder" : "file");
        fs::create_directory(rowFolder);
        const fs::path at = rowFolder / PrefStore::FileName;
        {
            PrefStore store(at);
            store.SetInt("Tutorial", 1);
            store.SetString("Language", "th");
        }
        const std::string before = ReadBytes(at);
        log.Clear();
        {
            // Declared before the store and so destroyed after it: the store lives wholly under
            // the protection, and the checks after the block run without it.
            storage_faults::ReadOnly readOnly(row.wholeFolder ? rowFolder : at);
            // Root can write in spite of the permission bits, so the case may be impossible to
            // make. The skip leaves the whole test, not just this row.
            if (!readOnly.active()) GTEST_SKIP() << "cannot make " << at << " read-only here";
            PrefStore store(at);
            EXPECT_FALSE(store.TakesWrites());
            EXPECT_TRUE(LoggedErrorNaming(at.string(), "can only be read"));
            EXPECT_EQ(store.GetInt("Tutorial"), 1);
            EXPECT_EQ(store.GetString("Language"), "th");
            // Three failing changes give one log line, and memory holds the last of them, 2.
            for (int frame = 0; frame < 3; ++frame) store.SetInt("lucky_box", frame);
            EXPECT_TRUE(store.LastWriteFailed());
            EXPECT_EQ(WriteFailureLines(), 1);
            EXPECT_EQ(store.GetInt("lucky_box"), 2);
        }
        // Not a byte of the file may differ, neither from opening it nor from the changes that
        // were kept in memory.
        EXPECT_TRUE(ReadBytes(at) == before);
        EXPECT_FALSE(fs::exists(at.string() + ".damaged-1"));
        EXPECT_EQ(PrefStore(at).GetInt("Tutorial"), 1);
    }
}

TEST_F(PrefStoreTest, AFullDiskKeepsTheKeysAndStoresTheChangeOnceThereIsRoom) {
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    storage_faults::SmallDisk small(disk);
    if (!small.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    const fs::path at = disk / PrefStore::FileName;
    const std::string big(128 * 1024, 'p');  // more than the log has room for
    {
        PrefStore store(at);
        store.SetInt("Tutorial", 1);
        // Filled with the store already open, so opening succeeds and the next change is the first
        // thing to need room.
        small.Fill();
        store.SetString("personalization", big);
        EXPECT_TRUE(store.LastWriteFailed());
        EXPECT_NE(store.LastWriteError().find("full"), std::string::npos) << store.LastWriteError();
        EXPECT_EQ(store.GetInt("Tutorial"), 1);
        EXPECT_EQ(store.GetString("personalization"), big);
        EXPECT_FALSE(fs::exists(at.string() + ".damaged-1"));

        small.Free();
        // The change of another key takes the waiting text along, which the next store proves by
        // reading it from the file.
        store.SetInt("play_count", 3);
        EXPECT_FALSE(store.LastWriteFailed());
    }
    {
        // Now the disk is full before the store opens. Opening has to get by without new space and
        // still show the keys.
        small.Fill();
        PrefStore onFullDisk(at);  // opening on a full disk is no damage either
        EXPECT_EQ(onFullDisk.GetInt("Tutorial"), 1);
        EXPECT_EQ(onFullDisk.GetString("personalization"), big);
        EXPECT_EQ(onFullDisk.GetInt("play_count"), 3);
        onFullDisk.SetInt("play_count", 4);
        EXPECT_TRUE(onFullDisk.LastWriteFailed());
        small.Free();
        // With room again the store takes writes within a few changes, the kept one included.
        for (int change = 0; change < 8 && onFullDisk.LastWriteFailed(); ++change)
            onFullDisk.SetInt("lucky_box", change);
        EXPECT_FALSE(onFullDisk.LastWriteFailed());
        EXPECT_TRUE(onFullDisk.TakesWrites());
    }
    EXPECT_FALSE(fs::exists(at.string() + ".damaged-1"));
    PrefStore reopened(at);
    // The 4 was set while the disk was full, and it reached the file with one of the later
    // lucky_box changes.
    EXPECT_EQ(reopened.GetInt("play_count"), 4);
    EXPECT_EQ(reopened.GetString("personalization"), big);
}

TEST_F(PrefStoreTest, WithoutAUsableFolderPrefsLiveInMemory) {
    struct Row {
        const char* name;
        fs::path path;
        bool logsError;
    };
    // An empty path means that no file is wanted, which is no error. A path whose folder is
    // missing was meant to work, so it is logged.
    for (const Row& row : {Row{"no data folder", fs::path(), false},
                           Row{"missing folder", folder / "missing" / PrefStore::FileName, true}}) {
        SCOPED_TRACE(row.name);
        log.Clear();
        {
            PrefStore store(row.path);
            // Every text contains the empty path, so in the first row this asks for no error line
            // about "Preferences" at all.
            EXPECT_EQ(LoggedErrorNaming("Preferences", row.path.string()), row.logsError);
            store.SetInt("Music", 0);
            EXPECT_EQ(store.LastWriteFailed(), row.logsError);  // only a real file that failed says so
            store.SetString("language", "th");
            EXPECT_TRUE(store.HasKey("Music"));
            EXPECT_EQ(store.GetInt("Music", 1), 0);
            EXPECT_EQ(store.GetString("language"), "th");
        }
        // A second store on the same path knows nothing of the first, so nothing was written or
        // shared between them.
        EXPECT_FALSE(PrefStore(row.path).HasKey("Music"));
    }
    // The store does not create the folder it was pointed to.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(PrefStoreTest, PrefsReachTheCurrentEnginesStoreAcrossARestart) {
    {
        engine::Engine first({.dataDir = folder, .clock = nullptr});
        // The static calls name no store; they reach that of the engine alive at the moment, as
        // the read through first.prefs() shows.
        engine::Prefs::SetInt("Tutorial", 2);
        engine::Prefs::SetFloat("brighten_slider_key", 0.6f);
        EXPECT_EQ(first.prefs().GetInt("Tutorial"), 2);
    }
    {
        // The first engine ended with its block, so the values come from the file in the shared
        // data folder.
        engine::Engine restarted({.dataDir = folder, .clock = nullptr});
        EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 2);
        EXPECT_EQ(engine::Prefs::GetFloat("brighten_slider_key", 1.0f), 0.6f);
        engine::Prefs::DeleteKey("Tutorial");
        EXPECT_FALSE(engine::Prefs::HasKey("Tutorial"));
    }
    EXPECT_TRUE(fs::exists(file));
    // An engine without a data folder has preferences in memory only. The key still stored in the
    // file is not visible through it, and setting a value works without an error.
    engine::Engine noFolder;
    EXPECT_FALSE(engine::Prefs::HasKey("brighten_slider_key"));
    engine::Prefs::SetString("personalization", "x");
    EXPECT_EQ(engine::Prefs::GetString("personalization"), "x");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
