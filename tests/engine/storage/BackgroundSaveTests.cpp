// Saves handed to the flusher (NrbfFile::WriteInBackground): what a read sees before and after the
// file is written, how later writes and removals of the same file win, which failures the check
// before the hand-over reports, and what a process killed while saving leaves.

#include "engine/storage/NrbfFile.h"

#include "tests/engine/storage/StorageFaults.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>

namespace {

using engine::NrbfFile;
using engine::NrbfValue;

// Reads the disk directly. NrbfFile::Read also sees values still waiting for the flusher, so it
// cannot show what was really written.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Repeats one number, so a list tells by its first item which save it came from, and a mix of two
// saves does not equal any such list.
NrbfValue List(std::size_t size, int32_t item) { return engine::GrownList<int32_t>(std::vector<int32_t>(size, item)); }

class BackgroundSaveTest : public testing::Test {
protected:
    // The flusher has to finish first, or it could still be writing into the folder while it is
    // removed.
    ~BackgroundSaveTest() override {
        NrbfFile::WaitUntilWritten();
        std::filesystem::remove_all(folder);
    }
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-background-save");
};

TEST_F(BackgroundSaveTest, ReadsSeeTheLatestValueHandedOverAndOnlyItIsWritten) {
    const std::filesystem::path path = folder / "w1.dat";
    NrbfFile::Write(path, int32_t{1});
    for (int32_t i = 2; i <= 50; ++i) {
        // Even numbers give 3000 items and odd ones 3, so a short value that kept the tail of a
        // longer one would show. The last number, 50, is even, hence the 3000 items expected on
        // disk below.
        NrbfFile::WriteInBackground(path, List(static_cast<std::size_t>(i % 2 == 0 ? 3000 : 3), i));
        EXPECT_EQ(NrbfFile::Read(path), List(static_cast<std::size_t>(i % 2 == 0 ? 3000 : 3), i)) << i;
    }
    // The returned list holds failures, so empty means that what was handed over has reached the
    // disk.
    EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
    EXPECT_EQ(FileBytes(path), engine::WriteNrbf(List(3000, 50)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no new file is left beside the save";
}

TEST_F(BackgroundSaveTest, AWriteOrRemovalMadeLaterWinsOverAValueStillWaiting) {
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path&)> after;  // made right after the hand-over
        std::optional<NrbfValue> expected;
    };
    const Row rows[] = {
        {"write", [](const std::filesystem::path& path) { NrbfFile::Write(path, int32_t{9}); }, NrbfValue(int32_t{9})},
        {"removal", [](const std::filesystem::path& path) { EXPECT_TRUE(NrbfFile::Remove(path)); }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = folder / (std::string(row.name) + ".dat");
        // Which side wins could depend on how far the flusher has got when the later call comes,
        // so a single round might pass by luck.
        for (int round = 0; round < 20; ++round) {
            NrbfFile::WriteInBackground(path, List(20000, round));
            row.after(path);
            EXPECT_EQ(NrbfFile::Read(path), row.expected);
        }
        EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
        // Looked at again after the flusher is done, when a late write of the earlier value would
        // have replaced the result.
        EXPECT_EQ(NrbfFile::Read(path), row.expected) << "the value handed over earlier never lands afterwards";
    }
}

// The check before the hand-over reports what would fail the write, and nothing is handed over.
TEST_F(BackgroundSaveTest, ASaveThatCannotBeMadeThrowsAtTheHandOverAndKeepsTheOldValue) {
    const std::filesystem::path disk = folder / "disk";
    std::filesystem::create_directory(disk);
    // Declared inside the test, so the small disk is gone before the fixture removes the folder it
    // sits on.
    storage_faults::SmallDisk small(disk);
    const std::filesystem::path plain = folder / "plain";
    std::filesystem::create_directory(plain);
    // Lives outside the rows because two of their functions share it: the fault creates it and the
    // undo resets it, which makes the folder writable again.
    std::unique_ptr<storage_faults::ReadOnly> readOnly;
    struct Row {
        const char* name;
        std::filesystem::path path;
        std::function<bool()> fault;  // false: this fault cannot be made here
        std::function<void()> undo;
        const char* reason;
    };
    const Row rows[] = {
        {"read-only folder", plain / "Coin.dat",
         [&] {
             readOnly = std::make_unique<storage_faults::ReadOnly>(plain);
             return readOnly->active();
         },
         [&] { readOnly.reset(); }, ""},
        {"folder in the way of the new file", plain / "Gem.dat",
         [&] { return std::filesystem::create_directory(plain / "Gem.dat.tmp"); },
         [&] { std::filesystem::remove(plain / "Gem.dat.tmp"); }, "Is a directory"},
        {"folder where the file goes", plain / "Star.dat",
         [&] {
             std::filesystem::remove(plain / "Star.dat");
             return std::filesystem::create_directory(plain / "Star.dat");
         },
         [&] { std::filesystem::remove(plain / "Star.dat"); }, "Is a directory"},
        {"full disk", disk / "Coin.dat",
         [&] {
             if (!small.mounted()) return false;
             small.Fill();
             return true;
         },
         [&] { small.Free(); }, "No space left on device"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Written before the fault is made, so that there is an old value for the failed save to
        // spare.
        NrbfFile::Write(row.path, int32_t{120});
        if (!row.fault()) {
            std::cout << "skipped: cannot make a " << row.name << " here\n";
            continue;
        }
        try {
            NrbfFile::WriteInBackground(row.path, List(100000, 7));
            ADD_FAILURE() << "the save was handed over";
        } catch (const engine::StorageError& error) {
            EXPECT_NE(std::string(error.what()).find(row.path.string()), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(row.reason), std::string::npos) << error.what();
        }
        // The error was thrown to the caller, so the flusher must have nothing of its own to
        // report.
        EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
        row.undo();
        // In the row that puts a folder where the file goes, the fault itself deletes the file, so
        // no old value is left to compare.
        if (std::filesystem::is_regular_file(row.path)) {
            EXPECT_EQ(NrbfFile::Read(row.path), NrbfValue(int32_t{120}));
        }
        NrbfFile::WriteInBackground(row.path, int32_t{121});  // once the fault is gone, saves work
        EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
        EXPECT_EQ(FileBytes(row.path), engine::WriteNrbf(int32_t{121}));
    }
    // A missing parent folder is an error too; the save does not create it.
    const std::filesystem::path nowhere = folder / "no-such-folder" / "Coin.dat";
    EXPECT_THROW(NrbfFile::WriteInBackground(nowhere, int32_t{1}), engine::StorageError);
}

// Killed while it hands over and writes saves, a process leaves one whole value it handed over.
TEST_F(BackgroundSaveTest, AProcessKilledWhileSavingLeavesAWholeValueItHandedOver) {
    const std::filesystem::path path = folder / "w1.dat";
    // The size follows from the number: value(7) is three sevens, value(8) is 3000 eights. The
    // first item is therefore enough to rebuild the whole value expected in the file.
    auto value = [](int32_t i) { return List(i % 2 == 0 ? 3000 : 3, i); };
    NrbfFile::Write(path, value(0));
    // Number of the value in the file when a round starts. The child goes on from the next one, so
    // numbers grow across rounds and an older value coming back would be noticed.
    int32_t last = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            for (int32_t i = last + 1; i < last + 1'000'000; ++i) {
                NrbfFile::WriteInBackground(path, value(i));
                // The number is sent after the hand-over. A kill between the two leaves one value
                // handed over that the parent never hears of, which is the + 1 allowed below.
                if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        // Spreads the moment of the kill: the multiplication and remainder come first, so round 0
        // waits for 1 number, round 1 for 8, round 4 for 28 % 23 + 1 = 6, and no round for more
        // than 23.
        const int wanted = 1 + round * 7 % 23;
        int32_t reported = last;
        for (int seen = 0; seen < wanted && ::read(pipeEnds[0], &reported, sizeof reported) == sizeof reported;) ++seen;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died from the kill; a normal exit would mean that its loop ended or
        // the pipe failed.
        EXPECT_TRUE(WIFSIGNALED(status));
        // The pipe keeps what the child wrote before it died, so the rest is read to learn the
        // last number reported. The loop ends because no open write end is left, the parent having
        // closed its own.
        for (int32_t more = 0; ::read(pipeEnds[0], &more, sizeof more) == sizeof more;) reported = more;
        ::close(pipeEnds[0]);

        const std::optional<NrbfValue> loaded = NrbfFile::Read(path);
        ASSERT_TRUE(loaded.has_value());
        const auto& list = std::get<engine::NrbfList<int32_t>>(*loaded);
        ASSERT_FALSE(list.items.empty());
        const int32_t found = list.items.front();
        // The lower bound allows for a kill that came before any new value reached the file, which
        // then still holds the one from the round before.
        EXPECT_TRUE(found >= last && found <= reported + 1) << "the file holds value " << found;
        EXPECT_EQ(*loaded, value(found)) << "a whole value";
        last = found;
    }
}

}  // namespace
