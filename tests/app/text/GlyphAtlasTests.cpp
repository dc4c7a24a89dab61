/*
 * Fills a small glyph atlas until it has grown to its limit, then checks refusal and reset. Insert
 * places a glyph or returns nothing, and Find looks one up by face, glyph and pixel size. The
 * generation number moves when growth or a reset makes earlier texture coordinates stale, so
 * callers can compare it with the one they saw.
 */
#include "app/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rectangles that only touch do not overlap: with x 0 and width 10, a neighbour at x 10 fails 10 <
// 10.
bool Overlap(const app::AtlasRect& a, const app::AtlasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(GlyphAtlasTest, PacksWithoutOverlapGrowsThenStartsAgain) {
    app::GlyphAtlas atlas({.width = 64, .height = 16, .maxHeight = 64, .padding = 1});
    const uint64_t firstGeneration = atlas.generation();
    std::vector<app::AtlasRect> rects;
    uint32_t glyph = 1;
    // 10x10 glyphs take 12x12 with padding: five a shelf, one shelf in 16 rows, five in 64.
    for (; glyph <= 25; ++glyph) {
        const std::optional<app::AtlasGlyph> placed =
            atlas.Insert({.face = 0, .glyph = glyph, .pixelSize = 20}, 10, 10, -1, -9);
        ASSERT_TRUE(placed) << "glyph " << glyph;
        EXPECT_EQ(placed->offsetX, -1);
        EXPECT_EQ(placed->offsetY, -9);
        for (const app::AtlasRect& other : rects) EXPECT_FALSE(Overlap(placed->rect, other)) << "glyph " << glyph;
        EXPECT_LE(placed->rect.x + placed->rect.width, atlas.width());
        EXPECT_LE(placed->rect.y + placed->rect.height, atlas.height());
        rects.push_back(placed->rect);
    }
    EXPECT_EQ(atlas.height(), 64);
    EXPECT_GT(atlas.generation(), firstGeneration) << "growing changes every uv";
    EXPECT_EQ(atlas.Find({.face = 0, .glyph = 1, .pixelSize = 20})->rect, rects.front()) << "pixel rectangles stay";
    // Inserting a known key gives back its existing rectangle, so no second copy is packed.
    EXPECT_EQ(atlas.Insert({.face = 0, .glyph = 1, .pixelSize = 20}, 10, 10, 0, 0)->rect, rects.front());
    EXPECT_EQ(atlas.Find({.face = 0, .glyph = 1, .pixelSize = 21}), nullptr) << "another size is another glyph";

    const uint64_t beforeFull = atlas.generation();
    // Five shelves of five are taken by the 25 glyphs, and the height is already at its maximum of
    // 64.
    EXPECT_FALSE(atlas.Insert({.face = 0, .glyph = 99, .pixelSize = 20}, 10, 10, 0, 0)) << "full at its largest";
    EXPECT_FALSE(atlas.Insert({.face = 0, .glyph = 98, .pixelSize = 20}, 70, 4, 0, 0)) << "wider than the atlas";
    const std::optional<app::AtlasGlyph> blank = atlas.Insert({.face = 0, .glyph = 97, .pixelSize = 20}, 0, 0, 0, 0);
    ASSERT_TRUE(blank) << "a space takes no room even in a full atlas";
    EXPECT_EQ(blank->rect.width, 0);
    // Neither the refusals nor the empty glyph moved anything, so the coordinates handed out
    // earlier still hold.
    EXPECT_EQ(atlas.generation(), beforeFull);

    atlas.Reset();
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_EQ(atlas.height(), 16);
    EXPECT_GT(atlas.generation(), beforeFull);
    // The glyph refused when the atlas was full fits after the reset.
    EXPECT_TRUE(atlas.Insert({.face = 0, .glyph = 99, .pixelSize = 20}, 10, 10, 0, 0));
}

}  // namespace
