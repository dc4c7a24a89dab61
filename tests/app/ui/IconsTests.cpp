/*
 * Draws the icons one by one and judges the pixels: enough ink, empty corners, and colour only
 * where the icon is meant to have it. A second test builds the standard sprite sheet and looks its
 * pictures and shapes up by name. Both loops run up to Icon::Count, so a newly added icon is
 * tested without a change here.
 */
#include "app/ui/Icons.h"

#include "app/ui/SpriteSheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::Icon;

TEST(IconsTest, EveryIconIsInkedInsideItsCellWithClearCornersAndItsOwnColours) {
    constexpr int Size = 64;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const auto icon = static_cast<Icon>(i);
        SCOPED_TRACE(std::string(app::IconName(icon)));
        const engine::Bitmap picture = app::DrawIcon(icon, Size);
        ASSERT_EQ(picture.width, Size);
        ASSERT_EQ(picture.height, Size);
        int ink = 0, coloured = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const engine::Rgba8 p = picture.At(x, y);
                // Soft edge pixels are left out, so ink and coloured count only those at least
                // half opaque.
                if (p.a < 128) continue;
                ++ink;
                if (p.r != p.g || p.g != p.b) ++coloured;
            }
        }
        // At 64 pixels square the ink must lie between 204 and 3072 of 4096 pixels, both ends
        // excluded.
        EXPECT_GT(ink, Size * Size / 20) << "a shape a player can see";
        EXPECT_LT(ink, Size * Size * 3 / 4) << "a shape, not a filled square";
        for (const auto& [x, y] : {std::pair{0, 0}, {Size - 1, 0}, {0, Size - 1}, {Size - 1, Size - 1}})
            EXPECT_EQ(picture.At(x, y).a, 0);
        if (app::IsColoured(icon)) {
            // A tenth is left for grey, white or black details.
            EXPECT_GT(coloured, ink * 9 / 10);
        } else {
            EXPECT_EQ(coloured, 0) << "plain icons are white, for the element's tint";
        }
    }
    const engine::Rgba8 coin = app::DrawIcon(Icon::Coin, Size).At(Size / 2, Size / 2);
    EXPECT_GT(coin.r, coin.b + 100) << "gold";
    const engine::Rgba8 gem = app::DrawIcon(Icon::Diamond, Size).At(Size / 2, Size / 2);
    EXPECT_GT(gem.b, gem.g + 60) << "violet";
}

TEST(IconsTest, TheSpriteSheetNamesEveryIconAndShape) {
    const app::SpriteSheet sheet = app::SpriteSheet::Standard(32);
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const std::string name = "icon/" + std::string(app::IconName(static_cast<Icon>(i)));
        SCOPED_TRACE(name);
        const app::Sprite* sprite = sheet.Find(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->kind, app::Sprite::Kind::Picture);
        // The left edge must come before the right one, so the sprite covers some of the atlas.
        EXPECT_LT(sprite->uv.x, sprite->uv.z);
    }
    for (const char* shape : {"round", "panel", "card", "sheet", "button", "tab"}) {
        SCOPED_TRACE(shape);
        ASSERT_NE(sheet.Find(shape), nullptr);
        EXPECT_EQ(sheet.Find(shape)->kind, app::Sprite::Kind::Shape);
    }
    EXPECT_EQ(sheet.Find("icon/unknown"), nullptr);
    // The atlas holds four bytes a pixel, with no padding between rows.
    EXPECT_EQ(sheet.atlas().rgba.size(),
              static_cast<std::size_t>(sheet.atlas().width) * static_cast<std::size_t>(sheet.atlas().height) * 4);
}

}  // namespace
