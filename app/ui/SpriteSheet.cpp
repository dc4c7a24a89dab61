/*
 * Builds the standard set of sprites: shapes described only by their measures, and icons painted
 * into one shared atlas. Standard fills the map and the atlas together, so each icon's texture
 * coordinates match the place its pixels were copied to. Find then looks sprites up by name.
 */
#include "app/ui/SpriteSheet.h"

#include "app/ui/Icons.h"

#include <algorithm>

namespace app {

SpriteSheet SpriteSheet::Standard(int iconPixels) {
    SpriteSheet sheet;
    // A radius of -1 asks for fully round ends at any size; the other measures are interface
    // units, scaled when drawn.
    sheet.sprites["round"] = Sprite{Sprite::Kind::Shape, {.radius = -1}, {}};
    sheet.sprites["round-shadow"] =
        Sprite{Sprite::Kind::Shape, {.radius = -1, .shadow = 18, .shadowAlpha = 0.16f, .shadowDrop = 6}, {}};
    sheet.sprites["ring"] = Sprite{Sprite::Kind::Shape, {.radius = -1, .outline = 8}, {}};
    sheet.sprites["panel"] = Sprite{Sprite::Kind::Shape, {.radius = 40}, {}};
    sheet.sprites["button"] =
        Sprite{Sprite::Kind::Shape, {.radius = -1, .shadow = 14, .shadowAlpha = 0.18f, .shadowDrop = 6}, {}};
    sheet.sprites["card"] =
        Sprite{Sprite::Kind::Shape, {.radius = 34, .shadow = 22, .shadowAlpha = 0.14f, .shadowDrop = 8}, {}};
    sheet.sprites["sheet"] = Sprite{
        Sprite::Kind::Shape, {.radius = 56, .topCornersOnly = true, .shadow = 36, .shadowAlpha = 0.12f}, {}};
    sheet.sprites["tab"] = Sprite{Sprite::Kind::Shape, {.radius = 28}, {}};

    // Icons side by side in one row, each in a cell with a clear border so filtering and smaller
    // mip levels never pull in a neighbour.
    const int margin = iconPixels / 8;
    // With 64-pixel icons the margin is 8 and the cell 80, so the nine icons make an atlas of 720
    // by 80. Below 8 pixels the margin rounds down to 0.
    const int cell = iconPixels + 2 * margin;
    const int count = static_cast<int>(Icon::Count);
    SpriteAtlas& atlas = sheet.pictures;
    atlas.width = cell * count;
    atlas.height = cell;
    // Zero bytes leave the borders transparent.
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height) * 4, 0);
    for (int i = 0; i < count; ++i) {
        const auto icon = static_cast<Icon>(i);
        const engine::Bitmap picture = DrawIcon(icon, iconPixels);
        const int left = i * cell + margin;
        for (int y = 0; y < iconPixels; ++y) {
            const auto from = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * iconPixels * 4;
            const auto to = atlas.rgba.begin() + (static_cast<std::ptrdiff_t>(margin + y) * atlas.width + left) * 4;
            std::copy_n(from, iconPixels * 4, to);
        }
        const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
        Sprite sprite;
        sprite.kind = Sprite::Kind::Picture;
        // The coordinates leave out the border: the first of those 64-pixel icons spans 8 / 720 to
        // 72 / 720 across.
        sprite.uv = {static_cast<float>(left) / w, static_cast<float>(margin) / h,
                     static_cast<float>(left + iconPixels) / w, static_cast<float>(margin + iconPixels) / h};
        sheet.sprites[std::string(IconPrefix) + std::string(IconName(icon))] = sprite;
    }
    return sheet;
}

// The pointer leads into the sheet's own map, so it must not outlive the sheet; an unknown name
// gives nullptr.
const Sprite* SpriteSheet::Find(std::string_view spriteName) const {
    const auto found = sprites.find(spriteName);
    return found == sprites.end() ? nullptr : &found->second;
}

}  // namespace app
