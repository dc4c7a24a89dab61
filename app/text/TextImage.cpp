/*
 * Draws laid-out text into a bitmap on the CPU, reading glyph coverage from the atlas.
 * RenderTextImage lays the text out, sizes an image around it and hands both to DrawText, which
 * blends the colour into the image pixel by pixel. A layout is only good for the atlas generation
 * it was made with, so nothing may grow or reset the atlas between the two steps.
 */
#include "app/text/TextImage.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

/// Straight-alpha "over": the text's colour at this coverage on top of what the pixel holds.
engine::Rgba8 Over(engine::Rgba8 below, engine::Rgba8 colour, float coverage) {
    // Coverage and the colour's own alpha multiply. At coverage 0.5, an opaque 200 over an opaque
    // 100 gives a = 0.5, outA = 1 and a channel of 150.
    const float a = coverage * static_cast<float>(colour.a) / 255.0f;
    const float belowA = static_cast<float>(below.a) / 255.0f;
    const float outA = a + belowA * (1 - a);
    // Both layers are fully transparent here, and going on would divide by zero.
    if (outA <= 0) return {};
    const auto channel = [&](uint8_t top, uint8_t under) {
        const float value = (static_cast<float>(top) * a + static_cast<float>(under) * belowA * (1 - a)) / outA;
        return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    };
    return {channel(colour.r, below.r), channel(colour.g, below.g), channel(colour.b, below.b),
            static_cast<uint8_t>(std::clamp(std::lround(outA * 255), 0L, 255L))};
}

}  // namespace

void DrawText(engine::Bitmap& image, const TextLayout& layout, const GlyphAtlas& atlas, int left, int top,
              engine::Rgba8 colour) {
    ENGINE_ASSERT(layout.atlasGeneration == atlas.generation(), "DrawText: the layout is older than the atlas");
    // Repeats the asserted condition so that a stale layout draws nothing even where the assertion
    // does not stop the program; its rectangles might now hold other glyphs.
    if (layout.atlasGeneration != atlas.generation() || !image.IsValid()) return;
    const std::vector<uint8_t>& coverage = atlas.pixels();
    for (const GlyphQuad& quad : layout.quads) {
        const AtlasRect& rect = quad.atlasRect;
        const int x0 = left + static_cast<int>(quad.x0);
        const int y0 = top + static_cast<int>(quad.y0);
        for (int row = 0; row < rect.height; ++row) {
            const int y = y0 + row;
            // Clipping is done per pixel, so a glyph that hangs over an edge keeps its visible
            // part.
            if (y < 0 || y >= image.height) continue;
            for (int column = 0; column < rect.width; ++column) {
                const int x = x0 + column;
                if (x < 0 || x >= image.width) continue;
                const uint8_t ink =
                    coverage[static_cast<std::size_t>(rect.y + row) * static_cast<std::size_t>(atlas.stride()) +
                             static_cast<std::size_t>(rect.x + column)];
                if (ink == 0) continue;
                image.Set(x, y, Over(image.At(x, y), colour, static_cast<float>(ink) / 255.0f));
            }
        }
    }
}

engine::Bitmap RenderTextImage(TextSystem& text, std::string_view utf8, const TextStyle& style, engine::Rgba8 colour,
                              engine::Rgba8 background, int padding) {
    const TextLayout layout = text.Layout(utf8, style);
    padding = std::max(padding, 0);
    // A set maxWidth fixes the image width even when the text is narrower. Without one, a layout
    // 10.2 wide with padding 4 gives 11 + 8 = 19 pixels.
    const float boxWidth = style.maxWidth.value_or(layout.width);
    // At least one pixel each way, so empty text without padding still gives an image.
    const int width = std::max(1, static_cast<int>(std::ceil(boxWidth)) + 2 * padding);
    const int height = std::max(1, static_cast<int>(std::ceil(layout.height)) + 2 * padding);
    engine::Bitmap image = engine::Bitmap::Filled(width, height, background);
    DrawText(image, layout, text.atlas(), padding, padding, colour);
    return image;
}

}  // namespace app
