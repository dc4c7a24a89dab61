#pragma once
// Bitmap: a picture in memory, RGBA with 8 bits per channel. Rows run from the top of the picture
// down and pixels from left to right, so (0, 0) is the top-left corner, the order PNG files use.
// Screenshots, text checks and textures hold their pixels in one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// One pixel: red, green, blue and alpha, 0..255, alpha not premultiplied.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

struct Bitmap {
    static constexpr int Channels = 4;

    /// An image of the given size with every pixel set to colour.
    static Bitmap Filled(int width, int height, Rgba8 colour);

    /// True when the pixel buffer holds exactly width * height pixels and both are positive.
    bool IsValid() const;
    /// The pixel at (x, y); x and y must lie inside the image.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 colour);

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, row after row from the top
};

}  // namespace engine
