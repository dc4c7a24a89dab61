// The crop of a snapshot: the box around what shows, widened and kept inside the picture, and the
// picture cut to it; and pictures turned into textures row for row.

#include "engine/render/Snapshot.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

using engine::Bitmap;
using engine::PixelBox;
using engine::Rgba8;

/// A clear picture with opaque pixels at the given points (x from the left, y from the bottom).
Bitmap WithDots(int width, int height, std::initializer_list<std::pair<int, int>> dots) {
    Bitmap picture = Bitmap::Filled(width, height, Rgba8{});
    for (auto [x, y] : dots) picture.Set(x, height - 1 - y, Rgba8{200, 10, 10, 255});
    return picture;
}

TEST(SnapshotCropTest, TheBoxHoldsWhatShowsWidenedAndClippedAtTheEdges) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, int>> dots;
        PixelBox box;
    };
    const Case cases[] = {
        {"in the middle", {{10, 8}, {14, 12}}, {7, 5, 17, 15}},
        {"touching the left and bottom edges", {{0, 0}, {4, 3}}, {0, 0, 7, 6}},
        {"touching the right and top edges", {{39, 29}}, {36, 26, 39, 29}},
        {"one pixel", {{20, 15}}, {17, 12, 23, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PixelBox> box = engine::VisibleBox(WithDots(40, 30, c.dots), 3);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(*box, c.box);
    }
    EXPECT_FALSE(engine::VisibleBox(WithDots(40, 30, {}), 3).has_value()) << "nothing shows";
}

TEST(SnapshotCropTest, TheCropKeepsTheBoxPixelsInPlace) {
    const Bitmap picture = WithDots(40, 30, {{10, 8}, {14, 12}});
    const Bitmap cut = engine::Crop(picture, *engine::VisibleBox(picture, 3));
    ASSERT_EQ(cut.width, 11);
    ASSERT_EQ(cut.height, 11);
    // (10, 8) is 3 in from the box's left and bottom; rows of a bitmap run from the top.
    EXPECT_EQ(cut.At(3, cut.height - 1 - 3).a, 255);
    EXPECT_EQ(cut.At(7, cut.height - 1 - 7).a, 255);
    EXPECT_EQ(cut.At(0, 0).a, 0);

    const auto texture = engine::ToTexture("Cut", cut);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->pixels.size(), cut.pixels.size());
    // Texture rows run from the bottom: the dot 3 up from the bottom is in texture row 3.
    EXPECT_EQ(texture->pixels[(3u * 11u + 3u) * 4u + 3u], 255);
    EXPECT_EQ(engine::ToTexture("Empty", Bitmap{}), nullptr);
}

}  // namespace
