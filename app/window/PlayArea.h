#pragma once
// PlayArea: where the game stands in its window. The game is laid out for portrait screens (its
// interface is 1080 x 1920 units, matched by width), so a window wider than that shape shows the
// game in a centred rectangle of that shape with bars at the sides; a narrower window is all game
// (taller screens get more sky). The engine's screen is the play area: the window's input is
// moved into it and its picture is placed back into the window.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>

namespace app {

struct PlayArea {
    /// The widest the play area gets: the interface's reference shape, width over height.
    static constexpr int ShapeWidth = 1080;
    static constexpr int ShapeHeight = 1920;
    /// The bars: a deep navy, darker than the interface's ink.
    static constexpr std::array<uint8_t, 3> BarRgb{0x1A, 0x22, 0x33};

    int x = 0;  // pixels from the window's left edge (the left bar's width)
    int y = 0;  // pixels from the window's bottom edge
    int width = 0;
    int height = 0;
    int windowWidth = 0;
    int windowHeight = 0;

    /// The play area of a window of that many pixels.
    static PlayArea Fit(int windowWidthPixels, int windowHeightPixels);
    /// A window point (pixels, origin at the bottom left) in play-area pixels; may lie outside.
    engine::Vec2 FromWindow(engine::Vec2 windowPoint) const;
    /// Whether a window point falls on the game rather than on a bar.
    bool Contains(engine::Vec2 windowPoint) const;
    bool hasBars() const { return width < windowWidth; }
};

}  // namespace app
