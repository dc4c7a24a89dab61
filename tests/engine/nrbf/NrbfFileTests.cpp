#include "engine/storage/NrbfFile.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using engine::NrbfFile;
using engine::NrbfValue;

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NrbfFileTest : public testing::Test {
protected:
    ~NrbfFileTest() override { std::filesystem::remove_all(folder); }
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-nrbf");
};

TEST_F(NrbfFileTest, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
    const std::filesystem::path path = folder / "Coin.dat";
    NrbfFile::Write(path, engine::GrownList<int32_t>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    NrbfFile::Write(path, int32_t{7});
    EXPECT_EQ(FileBytes(path), engine::WriteNrbf(int32_t{7}));
    EXPECT_EQ(NrbfFile::Read(path), NrbfValue(int32_t{7}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
}

TEST_F(NrbfFileTest, MissingFilesAreNoValueAndOtherFailuresNameTheFile) {
    EXPECT_EQ(NrbfFile::Read(folder / "none.dat"), std::nullopt);
    EXPECT_FALSE(NrbfFile::Remove(folder / "none.dat"));

    const std::filesystem::path nowhere = folder / "no-such-folder" / "Coin.dat";
    try {
        NrbfFile::Write(nowhere, int32_t{1});
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const engine::StorageError& error) {
        EXPECT_NE(std::string(error.what()).find(nowhere.string()), std::string::npos) << error.what();
    }
    std::filesystem::create_directory(folder / "Folder.dat");
    EXPECT_THROW((void)NrbfFile::Read(folder / "Folder.dat"), engine::StorageError);

    std::ofstream(folder / "Empty.dat").close();
    try {
        (void)NrbfFile::Read(folder / "Empty.dat");
        ADD_FAILURE() << "read an empty file";
    } catch (const engine::NrbfError& error) {
        EXPECT_NE(std::string(error.what()).find((folder / "Empty.dat").string() + ": at offset 0"), std::string::npos);
    }
}

TEST_F(NrbfFileTest, RemoveDeletesTheFile) {
    const std::filesystem::path path = folder / "Day.dat";
    NrbfFile::Write(path, int32_t{2});
    EXPECT_TRUE(NrbfFile::Remove(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(NrbfFile::Read(path), std::nullopt);
    EXPECT_TRUE(NrbfFile::WaitUntilDurable().empty());
}

}  // namespace
