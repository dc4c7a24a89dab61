/*
 * Narrows only the width of a too-wide window to get the play area, and shifts window points into
 * that area for hit tests.
 */
#include "app/window/PlayArea.h"

#include <algorithm>

namespace app {

PlayArea PlayArea::Fit(int windowWidthPixels, int windowHeightPixels) {
    PlayArea area;
    area.windowWidth = std::max(1, windowWidthPixels);
    area.windowHeight = std::max(1, windowHeightPixels);
    area.width = area.windowWidth;
    area.height = area.windowHeight;
    // Wider than the reference shape: as wide as that shape at the window's height.
    const long long widest = static_cast<long long>(area.windowHeight) * ShapeWidth / ShapeHeight;
    // A 1920 x 1080 window gives widest = 1080 * 1080 / 1920 = 607, so x = 1313 / 2 = 656 and the
    // odd pixel goes to the right bar.
    if (area.windowWidth > widest) {
        area.width = std::max(1, static_cast<int>(widest));
        area.x = (area.windowWidth - area.width) / 2;
    }
    return area;
}

engine::Vec2 PlayArea::FromWindow(engine::Vec2 windowPoint) const {
    return windowPoint - engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

bool PlayArea::Contains(engine::Vec2 windowPoint) const {
    const engine::Vec2 p = FromWindow(windowPoint);
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(width) && p.y < static_cast<float>(height);
}

}  // namespace app
