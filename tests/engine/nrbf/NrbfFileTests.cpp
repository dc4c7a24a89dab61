/*
 * Checks that values saved through NrbfFile are replaced whole, read back equal, and survive a
 * save that fails. Writes report failure by throwing at the call, while WaitUntilDurable and
 * TakeSyncFailures report on syncing, so tests that save look at both. A file that does not exist
 * reads as no value; other failures throw an error that names the path. Each test works in a
 * temporary folder of its own.
 */
#include "engine/storage/NrbfFile.h"

#include "tests/engine/storage/StorageFaults.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>

namespace {

using engine::NrbfFile;
using engine::NrbfValue;

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NrbfFileTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so each one gets its own folder and removes
    // it with everything inside.
    ~NrbfFileTest() override { std::filesystem::remove_all(folder); }
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-nrbf");
};

TEST_F(NrbfFileTest, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
    const std::filesystem::path path = folder / "Coin.dat";
    // The longer value goes first on purpose: if the second write only overwrote the start of the
    // file, bytes of the list would remain and the comparison would fail.
    NrbfFile::Write(path, engine::GrownList<int32_t>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    NrbfFile::Write(path, int32_t{7});
    EXPECT_EQ(FileBytes(path), engine::WriteNrbf(int32_t{7}));
    EXPECT_EQ(NrbfFile::Read(path), NrbfValue(int32_t{7}));
    // One entry means that no helper file stays next to the saved one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
}

TEST_F(NrbfFileTest, MissingFilesAreNoValueAndOtherFailuresNameTheFile) {
    EXPECT_EQ(NrbfFile::Read(folder / "none.dat"), std::nullopt);
    EXPECT_FALSE(NrbfFile::Remove(folder / "none.dat"));

    const std::filesystem::path nowhere = folder / "no-such-folder" / "Coin.dat";
    // Written as try and catch, not EXPECT_THROW, because the message has to be checked for the
    // path as well.
    try {
        NrbfFile::Write(nowhere, int32_t{1});
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const engine::StorageError& error) {
        EXPECT_NE(std::string(error.what()).find(nowhere.string()), std::string::npos) << error.what();
    }
    // A folder under the file's name exists but cannot be read as a file, so it must throw and not
    // pass for a file that is absent.
    std::filesystem::create_directory(folder / "Folder.dat");
    EXPECT_THROW((void)NrbfFile::Read(folder / "Folder.dat"), engine::StorageError);

    // Creates a file of zero bytes. It exists, so it is a format error at offset 0 and not an
    // absent value.
    std::ofstream(folder / "Empty.dat").close();
    try {
        (void)NrbfFile::Read(folder / "Empty.dat");
        ADD_FAILURE() << "read an empty file";
    } catch (const engine::NrbfError& error) {
        EXPECT_NE(std::string(error.what()).find((folder / "Empty.dat").string() + ": at offset 0"), std::string::npos);
    }
}

// A save that cannot be made tells its caller, and the file keeps the value it had.
TEST_F(NrbfFileTest, ASaveThatCannotBeMadeThrowsAndKeepsTheOldValue) {
    const std::filesystem::path disk = folder / "disk";
    std::filesystem::create_directory(disk);
    storage_faults::SmallDisk small(disk);
    struct Row {
        const char* name;
        std::filesystem::path path;
        std::function<bool()> fault;  // false: this fault cannot be made here
        std::function<void()> undo;
        const char* reason;
    };
    // Declared before the rows because their lambdas hold it by reference: fault() creates the
    // guard and undo() releases it, with the failed save in between.
    std::unique_ptr<storage_faults::ReadOnly> readOnly;
    const std::filesystem::path plain = folder / "plain";
    std::filesystem::create_directory(plain);
    const Row rows[] = {
        {"read-only folder", plain / "Coin.dat",
         [&] {
             readOnly = std::make_unique<storage_faults::ReadOnly>(plain);
             return readOnly->active();
         },
         [&] { readOnly.reset(); }, ""},
        {"full disk", disk / "Coin.dat",
         [&] {
             // Without the small mounted disk, filling it would not make this save fail, so the
             // row reports that it cannot run.
             if (!small.mounted()) return false;
             small.Fill();
             return true;
         },
         [&] { small.Free(); }, "No space left on device"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The old value has to be saved before the fault is made, since the test then checks that
        // 120 is still there.
        NrbfFile::Write(row.path, int32_t{120});
        if (!row.fault()) {
            std::cout << "skipped: cannot make a " << row.name << " here\n";
            continue;
        }
        try {
            // The list holds at least 400,000 bytes of numbers, far more than the old value, so it
            // cannot fit into a few bytes left on the full disk.
            NrbfFile::Write(row.path, engine::GrownList<int32_t>(std::vector<int32_t>(100000, 7)));
            ADD_FAILURE() << "the save reported success";
        } catch (const engine::StorageError& error) {
            EXPECT_NE(std::string(error.what()).find(row.path.string()), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(row.reason), std::string::npos) << error.what();
        }
        EXPECT_EQ(NrbfFile::Read(row.path), NrbfValue(int32_t{120}));
        // A failed save must also clear its ".tmp" file, or it would keep taking room on the full
        // disk.
        EXPECT_FALSE(std::filesystem::exists(row.path.string() + ".tmp"));
        row.undo();
        NrbfFile::Write(row.path, int32_t{121});  // once there is room again, saves work
        EXPECT_EQ(NrbfFile::Read(row.path), NrbfValue(int32_t{121}));
    }
    // The failed saves were already reported by their exceptions and must not show up a second
    // time as sync failures.
    EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
    EXPECT_TRUE(NrbfFile::TakeSyncFailures().empty());
}

TEST_F(NrbfFileTest, RemoveDeletesTheFile) {
    const std::filesystem::path path = folder / "Day.dat";
    NrbfFile::Write(path, int32_t{2});
    // True means a file was there to delete; for an absent one Remove returns false.
    EXPECT_TRUE(NrbfFile::Remove(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(NrbfFile::Read(path), std::nullopt);
    EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
}

}  // namespace
