#pragma once
// What laying out a text gives the renderer: one quad per visible glyph, placed in the text's box
// (pixels, origin at the box's top-left, x right, y down) with its rectangle in the glyph atlas,
// plus every shaped glyph and line and the text's measured size.

#include "app/text/GlyphAtlas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class TextAlign : int { Left = 0, Center = 1, Right = 2 };

struct TextStyle {
    std::string family = "Default";
    float pixelSize = 40;  // em size in pixels, rounded to whole pixels
    TextAlign align = TextAlign::Left;
    std::optional<float> maxWidth = std::nullopt;  // wrap lines longer than this many pixels
};

/// A glyph as shaped, before it is drawn: which face and glyph, where its origin sits (pixels, on
/// its line's baseline, shaping offsets included), and the character it came from.
struct ShapedGlyph {
    int face = 0;
    uint32_t glyph = 0;
    float x = 0;
    float y = 0;
    float advance = 0;
    float offsetX = 0;        // the shaper's offset from the pen position, in pixels, x right
    float offsetY = 0;        // y up, as fonts measure it
    uint32_t byteOffset = 0;  // of the first character of its cluster in the text
    int line = 0;
};

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the box, whole pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, 0..1
    AtlasRect atlasRect;
    int face = 0;
    uint32_t glyph = 0;
    uint32_t byteOffset = 0;
};

struct TextLine {
    float baseline = 0;  // y in the box
    float left = 0;      // x where the line starts after alignment
    float width = 0;     // without trailing spaces
    uint32_t firstByte = 0;
    uint32_t endByte = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;  // blank glyphs (spaces) have none
    std::vector<ShapedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // lines times lineHeight
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
    float pixelSize = 0;  // as used, after rounding
    int family = 0;
    uint64_t atlasGeneration = 0;  // lay out again when the atlas's generation differs
};

}  // namespace app
