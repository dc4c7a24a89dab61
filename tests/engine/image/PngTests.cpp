/*
 * Tests PNG reading and writing with fixed byte arrays, a round trip through a file and tables of
 * failures. Reading gives a result that holds an image or an error text, while saving returns
 * nullopt or the error text. The fixture gives each test a temporary folder for its files and
 * deletes it afterwards. Failure cases look for the path and a short reason inside the message,
 * which leaves the rest of the wording free.
 */
#include "engine/image/Png.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Bitmap;
using engine::Rgba8;

// Written by a separate encoder (zlib by hand): 3x2 RGBA, rows top first:
// red, green, blue / white at half alpha, transparent black, (10, 20, 30, 40).
const std::vector<uint8_t> RgbaGolden = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00,
    0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19,
    0xfe, 0x03, 0xc9, 0xff, 0xff, 0x1b, 0x18, 0x80, 0x80, 0x4b, 0x44, 0x4e, 0x03, 0x00, 0x97, 0xcf, 0x09,
    0xdc, 0x47, 0x4f, 0x85, 0x64, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// 2x1 RGB without alpha: (200, 100, 50), (1, 2, 3).
const std::vector<uint8_t> RgbGolden = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00,
    0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38, 0x91, 0x62, 0xc4, 0xc8, 0xc4, 0x0c, 0x00, 0x07, 0x7d,
    0x01, 0x65, 0x0b, 0x26, 0xc3, 0xdd, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class PngTest : public testing::Test {
protected:
    ~PngTest() override {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, since an
        // exception leaving a destructor would end the test program.
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = folder / name;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is returned. With no bytes it still creates an empty file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path folder = testing_support::MakeTempFolder("velmora-png");
};

TEST_F(PngTest, ReadsPixelsTopRowFirstAsRgba) {
    const engine::PngReadResult rgba = engine::LoadPng(WriteFile("rgba.png", RgbaGolden));
    // Stops the test here when there is no image, because the next line dereferences it.
    ASSERT_TRUE(rgba.image) << rgba.error;
    const Bitmap& a = *rgba.image;
    ASSERT_EQ(a.width, 3);
    ASSERT_EQ(a.height, 2);
    EXPECT_EQ(a.At(0, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(a.At(1, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(a.At(2, 0), (Rgba8{0, 0, 255, 255}));
    // Colours are not multiplied by alpha: white at half alpha stays 255.
    EXPECT_EQ(a.At(0, 1), (Rgba8{255, 255, 255, 128}));
    EXPECT_EQ(a.At(1, 1), (Rgba8{0, 0, 0, 0}));
    // Four different values, so channels read in the wrong order would show.
    EXPECT_EQ(a.At(2, 1), (Rgba8{10, 20, 30, 40}));

    // Decodes straight from memory, with a plain name in place of a path.
    const engine::PngReadResult rgb = engine::DecodePng(RgbGolden, "rgb");
    ASSERT_TRUE(rgb.image) << rgb.error;
    EXPECT_EQ(rgb.image->At(0, 0), (Rgba8{200, 100, 50, 255})) << "missing alpha reads as opaque";
    EXPECT_EQ(rgb.image->At(1, 0), (Rgba8{1, 2, 3, 255}));
}

TEST_F(PngTest, SavedImageReadsBackIdentically) {
    // Width and height differ, so swapping them would be noticed. The changed pixels include the
    // last one, (4, 2), and both have low alpha, which must come back exactly.
    Bitmap image = Bitmap::Filled(5, 3, {12, 34, 56, 255});
    image.Set(4, 2, {255, 128, 0, 7});
    image.Set(0, 1, {0, 0, 0, 0});
    const std::filesystem::path path = folder / "shot.png";
    ASSERT_EQ(engine::SavePng(path, image), std::nullopt);
    ASSERT_EQ(engine::SavePng(path, image), std::nullopt) << "an existing file is replaced";

    const engine::PngReadResult back = engine::LoadPng(path);
    ASSERT_TRUE(back.image) << back.error;
    EXPECT_EQ(back.image->width, 5);
    EXPECT_EQ(back.image->height, 3);
    // Compares the raw buffers: 5 * 3 pixels of 4 bytes, 60 bytes in all.
    EXPECT_EQ(back.image->pixels, image.pixels);
}

TEST_F(PngTest, BadFilesAreReportedWithNameAndReason) {
    // The cut falls after the whole header and inside the compressed pixels, so the size can be
    // read but the pixel data runs out.
    std::vector<uint8_t> truncated(RgbaGolden.begin(), RgbaGolden.begin() + 50);
    std::vector<uint8_t> badData = RgbaGolden;
    badData[45] ^= 0xff;  // inside the compressed pixels
    std::vector<uint8_t> huge = RgbaGolden;
    // The width takes bytes 16 to 19, highest first, so a 1 in byte 17 adds 65536 to the 3 already
    // there. The header's checksum is not updated, yet the expected reason is the size and not
    // damage.
    huge[17] = 0x01;  // width 65539
    std::filesystem::create_directory(folder / "folder.png");
    struct Row {
        std::filesystem::path path;
        std::string reason;
    };
    // The WriteFile calls run while the table is built, so those files exist before the loop
    // starts. "missing.png" is named without being written.
    const std::vector<Row> rows = {
        {folder / "missing.png", "No such file"},
        {WriteFile("empty.png", {}), "empty"},
        {WriteFile("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}), "not a PNG"},
        {WriteFile("truncated.png", truncated), "damaged"},
        {WriteFile("bad-data.png", badData), "damaged"},
        {WriteFile("huge.png", huge), "larger than"},
        {folder / "folder.png", "folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.filename().string());
        const engine::PngReadResult result = engine::LoadPng(row.path);
        EXPECT_FALSE(result.image);
        // The full path must appear in the message, not just the file name.
        EXPECT_NE(result.error.find(row.path.string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(row.reason), std::string::npos) << result.error;
    }
}

TEST_F(PngTest, UnwritableTargetsAndBadImagesAreRefused) {
    Bitmap mismatched = Bitmap::Filled(4, 4, {1, 2, 3, 4});
    // Takes one byte off the 4 * 4 * 4 = 64 that the size calls for, hence the "63 bytes" expected
    // below.
    mismatched.pixels.pop_back();
    struct Row {
        std::string what;
        std::filesystem::path path;
        Bitmap image;
        std::string reason;
    };
    // The first row has a good image, so its refusal comes from the path: SavePng does not create
    // missing folders. The other two have a usable folder and fail on the image.
    const std::vector<Row> rows = {
        {"missing folder", folder / "no" / "such" / "shot.png", Bitmap::Filled(2, 2, {}), "No such file"},
        {"empty image", folder / "empty.png", Bitmap{}, "0x0"},
        {"short pixel buffer", folder / "short.png", mismatched, "4x4 with 63 bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<std::string> error = engine::SavePng(row.path, row.image);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(row.path.string()), std::string::npos) << *error;
        EXPECT_NE(error->find(row.reason), std::string::npos) << *error;
        // A refused save must not leave an empty or partly written file behind.
        EXPECT_FALSE(std::filesystem::exists(row.path));
    }
}

}  // namespace
