#include "tests/app/window/GlTestWorld.h"

#include "app/window/Screenshots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app_test {

engine::Bitmap GlTest::Screen() const {
    const std::optional<engine::PixelBuffer> pixels = window->renderer().ReadPixels(nullptr);
    if (!pixels) return {};
    return app::ToImage(*pixels, false);
}

engine::Rgba8 PixelAt(const engine::Bitmap& screen, engine::Vec2 point) {
    const int x = std::clamp(static_cast<int>(point.x), 0, screen.width - 1);
    const int y = std::clamp(screen.height - 1 - static_cast<int>(point.y), 0, screen.height - 1);
    return screen.At(x, y);
}

int Distance(engine::Rgba8 a, engine::Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

engine::Rgba8 ToRgba8(const engine::Color& colour) {
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a)};
}

}  // namespace app_test
