// The catalogue's pictures by key: a key is a PNG file inside the pictures folder, read once and
// shared; a key that names nothing, or would lead out of the folder, gives nothing and one line.

#include "engine/image/Png.h"
#include "engine/render/Texture.h"
#include "game/capture/PictureShelf.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The steps build on each other: the shelf is static, so the folder set here and the pictures it
// keeps hold until Reset.
TEST(PictureShelfTest, KeysAreFilesInsideTheFolderReadOnce) {
    testing_support::TestWorld world;
    const std::filesystem::path folder = world.dataDir() / "content";
    std::filesystem::create_directories(folder / "Pictures");
    ASSERT_FALSE(engine::SavePng(folder / "Pictures" / "hut.png", engine::Bitmap::Filled(4, 2, {9, 8, 7, 255})));
    // This picture really exists, so a null result for the keys leading to it shows that the path
    // was refused, not that the file was missing.
    std::filesystem::create_directories(world.dataDir() / "outside");
    ASSERT_FALSE(engine::SavePng(world.dataDir() / "outside" / "secret.png", engine::Bitmap::Filled(1, 1, {})));
    game::PictureShelf::SetFolder(folder);

    // The key leaves out the extension: "Pictures/hut" stands for content/Pictures/hut.png.
    const auto hut = game::PictureShelf::Load("Pictures/hut");
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->width(), 4);
    EXPECT_EQ(hut->height(), 2);
    EXPECT_EQ(game::PictureShelf::Load("Pictures/hut"), hut) << "shared, not read again";

    for (const char* key : {"Pictures/none", "../outside/secret", "/etc/passwd", "", "Pictures/../../outside/secret"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(game::PictureShelf::Load(key), nullptr);
    }
    // Only lines quoting this one key are counted, so lines logged for the other four keys do not
    // disturb the result.
    const auto& lines = world.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& line) { return line.text.find("'Pictures/none'") != std::string::npos; }),
              1);
    game::PictureShelf::Load("Pictures/none");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& line) { return line.text.find("'Pictures/none'") != std::string::npos; }),
              1)
        << "said once";
    // The picture loaded before must go as well, otherwise the kept copy would still answer this
    // key.
    game::PictureShelf::Reset();
    EXPECT_EQ(game::PictureShelf::Load("Pictures/hut"), nullptr) << "no folder once reset";
    game::PictureShelf::Reset();
}

}  // namespace
