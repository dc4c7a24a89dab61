#pragma once
// SpriteSheet: the named sprites interface images can show. Shapes ("round", "panel", "card",
// "sheet", "tab") are drawn exactly at any size by the interface shader from a signed distance
// (rounded rectangles, circles, soft shadows); icons ("icon/back", "icon/coin", ...) are pictures
// in one atlas drawn at start by our own code. An empty sprite name draws the colour alone.
//
// Sizes of shapes are in canvas units, so they keep their proportions on every screen.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

#include <map>
#include <string>
#include <string_view>

namespace app {

struct SpriteShape {
    float radius = 0;             // corner radius; negative: half the shorter side (a circle or a pill)
    bool topCornersOnly = false;  // the tray's sheet: square bottom corners
    float shadow = 0;             // width of the soft shadow around the shape; 0: none
    float shadowAlpha = 0;        // opacity of the shadow at the shape's edge
    float shadowDrop = 0;         // the shadow sits this far below the shape
    float outline = 0;            // width of a ring instead of a filled shape; 0: filled
};

/// The icons' pictures side by side: RGBA, 8 bits a channel, rows from the top down.
struct SpriteAtlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct Sprite {
    enum class Kind : int { Shape = 0, Picture = 1 };
    Kind kind = Kind::Shape;
    SpriteShape shape;
    engine::Vec4 uv{0, 0, 1, 1};  // picture: u0, v0 (top), u1, v1 (bottom) in the atlas
};

class SpriteSheet {
public:
    static constexpr std::string_view IconPrefix = "icon/";

    /// The game's sprites, icons drawn iconPixels wide.
    static SpriteSheet Standard(int iconPixels = 128);

    /// The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view spriteName) const;
    const SpriteAtlas& atlas() const { return pictures; }
    /// Lets go of the atlas's pixels once they are on the GPU; its size and the sprites stay.
    void ReleasePixels() { std::vector<uint8_t>().swap(pictures.rgba); }

private:
    std::map<std::string, Sprite, std::less<>> sprites;
    SpriteAtlas pictures;
};

}  // namespace app
