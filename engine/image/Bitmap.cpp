/*
 * Creates RGBA bitmaps and reads or writes single pixels in one flat byte buffer. At and Set share
 * one bounds check and one offset calculation, so both agree on the layout.
 */
#include "engine/image/Bitmap.h"

#include "engine/core/Assert.h"

namespace engine {
namespace {
// The result is returned as well as asserted, so when execution goes on past the assert, At gives
// a default pixel and Set changes nothing.
bool Inside(const Bitmap& image, int x, int y) {
    const bool inside = x >= 0 && y >= 0 && x < image.width && y < image.height && image.IsValid();
    ENGINE_ASSERT(inside, "Bitmap: pixel outside the image");
    return inside;
}

std::size_t Offset(const Bitmap& image, int x, int y) {
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. Widening to size_t
    // before multiplying avoids int overflow.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
           Bitmap::Channels;
}
}  // namespace

Bitmap Bitmap::Filled(int width, int height, Rgba8 colour) {
    Bitmap image;
    // A zero or negative size gives an empty image, for which IsValid is false.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Channels);
    for (std::size_t i = 0; i < image.pixels.size(); i += Channels) {
        image.pixels[i] = colour.r;
        image.pixels[i + 1] = colour.g;
        image.pixels[i + 2] = colour.b;
        image.pixels[i + 3] = colour.a;
    }
    return image;
}

bool Bitmap::IsValid() const {
    if (width <= 0 || height <= 0) return false;
    return pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Channels;
}

Rgba8 Bitmap::At(int x, int y) const {
    if (!Inside(*this, x, y)) return {};
    const std::size_t i = Offset(*this, x, y);
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Bitmap::Set(int x, int y, Rgba8 colour) {
    if (!Inside(*this, x, y)) return;
    const std::size_t i = Offset(*this, x, y);
    pixels[i] = colour.r;
    pixels[i + 1] = colour.g;
    pixels[i + 2] = colour.b;
    pixels[i + 3] = colour.a;
}

}  // namespace engine
