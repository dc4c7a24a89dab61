#pragma once
// GlyphAtlas: one single-channel texture that holds every glyph drawn so far, each in its own
// rectangle keyed by (face, glyph, pixel size). Rows of pixels run from the top down, so v = 0 is
// the atlas's first row. Rectangles are packed on shelves; when the atlas is full it grows taller,
// and when it cannot grow it starts again empty. The renderer uploads pixels() again whenever
// revision() changes, and lays texts out again whenever generation() changes.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace app {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

struct GlyphKey {
    int face = 0;
    uint32_t glyph = 0;
    int pixelSize = 0;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

/// A glyph in the atlas: where its pixels are, and where they sit relative to the glyph's origin
/// on the baseline (y down).
struct AtlasGlyph {
    AtlasRect rect;
    int offsetX = 0;
    int offsetY = 0;
};

struct GlyphAtlasOptions {
    int width = 1024;
    int height = 256;      // to start with
    int maxHeight = 2048;  // growth stops here; beyond it the atlas starts again
    int padding = 1;       // empty pixels around each glyph, so filtering does not bleed
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(GlyphAtlasOptions options = {});

    const AtlasGlyph* Find(const GlyphKey& key) const;
    /// Finds room (still blank) for a width x height glyph; its pixels are then written through
    /// PixelsAt. Nothing when the atlas is full even at its largest; the caller then Resets it.
    std::optional<AtlasGlyph> Insert(const GlyphKey& key, int width, int height, int offsetX, int offsetY);
    /// The first pixel of a rectangle; rows are stride() bytes apart.
    uint8_t* PixelsAt(const AtlasRect& rect);
    /// Forgets every glyph and clears the pixels (back to the starting size).
    void Reset();

    int width() const { return atlasWidth; }
    int height() const { return atlasHeight; }
    int stride() const { return atlasWidth; }
    const std::vector<uint8_t>& pixels() const { return coverage; }
    /// Changes whenever pixels change.
    uint64_t revision() const { return revisionCount; }
    /// Changes whenever uv rectangles handed out before stop being valid (growth, reset).
    uint64_t generation() const { return generationCount; }
    std::size_t glyphCount() const { return glyphs.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const GlyphKey& key) const;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };

    std::optional<AtlasRect> Place(int width, int height);
    bool Grow();

    GlyphAtlasOptions settings;
    int atlasWidth = 0;
    int atlasHeight = 0;
    std::vector<uint8_t> coverage;
    std::vector<Shelf> shelves;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs;
    uint64_t revisionCount = 0;
    uint64_t generationCount = 0;
};

}  // namespace app
