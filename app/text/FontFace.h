#pragma once
// FontFace: one font file held in memory, read twice over: by HarfBuzz to shape text and by
// stb_truetype to draw glyphs. Sizes are em sizes in pixels, so every face set to the same size
// shares its em square and baseline.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;
struct stbtt_fontinfo;

namespace app {

class FontFace;

/// Where a face comes from: its file and the Debian package that installs it.
struct FontSource {
    std::filesystem::path path;
    std::string package;
};

struct FontFaceLoad {
    std::unique_ptr<FontFace> face;
    std::string error;  // empty when face is set
};

/// A glyph's drawn pixels relative to its origin on the baseline, y down; empty for blank glyphs.
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

class FontFace {
public:
    /// Reads the file. A missing file's error names the package to install.
    [[nodiscard]] static FontFaceLoad Load(const FontSource& source);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontSource& source() const { return origin; }
    /// The glyph the font maps the character to; 0 (the font's "missing" glyph) when it has none.
    uint32_t GlyphIndex(char32_t codepoint) const;
    bool Covers(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    int unitsPerEm() const { return emUnits; }
    /// Pixels per font unit at an em size of pixelSize.
    float Scale(float pixelSize) const;
    /// Ascent above and descent below the baseline, and the gap between lines, in pixels (all >= 0).
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;
    float LineGap(float pixelSize) const;
    /// The glyph's own advance in pixels, before any shaping.
    float Advance(uint32_t glyph, float pixelSize) const;
    GlyphBox Box(uint32_t glyph, float pixelSize) const;
    /// Draws the glyph's coverage (0..255) into a box.width() x box.height() area of out.
    void Draw(uint32_t glyph, float pixelSize, uint8_t* out, int width, int height, int stride) const;
    /// The face as HarfBuzz shapes with it; positions come out in font units.
    hb_font_t* shaper() const { return hbFont; }

private:
    FontFace() = default;

    FontSource origin;
    std::vector<unsigned char> bytes;
    std::unique_ptr<stbtt_fontinfo> info;
    hb_font_t* hbFont = nullptr;
    int emUnits = 0;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

}  // namespace app
