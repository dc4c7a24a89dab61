#pragma once
// TextSystem: turns strings into placed glyphs. It picks faces along the family's fallback chain,
// shapes each run with HarfBuzz (so Thai vowels and tone marks sit where the font wants them),
// wraps lines, aligns them, and draws any glyph not yet in its atlas with stb_truetype. Text runs
// left to right; right-to-left scripts are not laid out. The font library must outlive it.

#include "app/text/FontLibrary.h"
#include "app/text/GlyphAtlas.h"
#include "app/text/TextLayout.h"

#include <set>
#include <string>
#include <string_view>

namespace app {

class TextSystem {
public:
    static constexpr float MaxPixelSize = 512;

    explicit TextSystem(const FontLibrary& fonts, GlyphAtlasOptions atlasOptions = {});

    /// Lays out UTF-8 text ('\n' starts a new line; invalid bytes show as U+FFFD) and puts its
    /// glyphs in the atlas. An unknown family falls back to the library's first one (logged once).
    TextLayout Layout(std::string_view text, const TextStyle& style);

    const FontLibrary& fonts() const { return library; }
    const GlyphAtlas& atlas() const { return glyphAtlas; }

private:
    int ResolveFamily(const std::string& name);
    void PlaceInAtlas(TextLayout& layout);
    bool DrawIntoAtlas(const ShapedGlyph& glyph, int pixelSize, AtlasGlyph& placed);

    const FontLibrary& library;
    GlyphAtlas glyphAtlas;
    std::set<std::string, std::less<>> reportedFamilies;
    bool reportedOverflow = false;
};

}  // namespace app
