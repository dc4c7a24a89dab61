/*
 * Loads a font file into memory and sets up two readers over the same bytes: stb_truetype for
 * metrics and bitmaps, HarfBuzz for shaping. Load either returns a complete face or an error text,
 * so the other methods can rely on both readers being ready. Measurements are kept in font units
 * and turned into pixels on each call through Scale, which is why one face serves every pixel
 * size.
 */
#include "app/text/FontFace.h"

#include <fmt/format.h>
#include <hb.h>
#include <stb/stb_truetype.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace app {
namespace {

constexpr std::string_view MissingFontLine =
    "Font file '{0}' is missing: install the Debian package {1} (apt-get install {1})";
constexpr std::string_view UnreadableFontLine = "Font file '{0}' cannot be read: {1}";

}  // namespace

FontFaceLoad FontFace::Load(const FontSource& source) {
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing, so a directory or
    // an unreachable path also ends up as missing.
    if (!std::filesystem::is_regular_file(source.path, ec)) {
        return {.face = nullptr, .error = fmt::format(MissingFontLine, source.path.string(), source.package)};
    }
    std::ifstream file(source.path, std::ios::binary);
    if (!file)
        return {.face = nullptr, .error = fmt::format(UnreadableFontLine, source.path.string(), std::strerror(errno))};

    std::unique_ptr<FontFace> face(new FontFace());
    face->origin = source;
    face->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    face->info = std::make_unique<stbtt_fontinfo>();
    const unsigned char* data = face->bytes.data();
    // stb_truetype is given no length, so a file too short for the 12-byte font header is turned
    // away before its bytes are read.
    const int offset = face->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || stbtt_InitFont(face->info.get(), data, offset) == 0) {
        return {.face = nullptr,
                .error = fmt::format(UnreadableFontLine, source.path.string(), "not a TrueType or OpenType font")};
    }
    // The blob borrows the bytes, which live as long as the face.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(face->bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    // HarfBuzz objects are reference counted: the face holds its own reference to the blob, and
    // the font below holds one to the face, so dropping ours here leaves hbFont as the single
    // handle to release.
    hb_blob_destroy(blob);
    face->emUnits = static_cast<int>(hb_face_get_upem(hbFace));
    face->hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // One HarfBuzz unit equals one font unit, so shaped positions still need Scale. With 2048
    // units per em, an advance of 1024 at 16 pixels becomes 8 pixels.
    hb_font_set_scale(face->hbFont, face->emUnits, face->emUnits);
    stbtt_GetFontVMetrics(face->info.get(), &face->ascent, &face->descent, &face->lineGap);
    return {.face = std::move(face), .error = {}};
}

// The body runs before the members are destroyed, so HarfBuzz lets go of the bytes before they are
// freed. hbFont is still null when Load gave up early.
FontFace::~FontFace() {
    if (hbFont != nullptr) hb_font_destroy(hbFont);
}

uint32_t FontFace::GlyphIndex(char32_t codepoint) const {
    return static_cast<uint32_t>(stbtt_FindGlyphIndex(info.get(), static_cast<int>(codepoint)));
}

float FontFace::Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(info.get(), pixelSize); }

float FontFace::Ascent(float pixelSize) const { return static_cast<float>(ascent) * Scale(pixelSize); }
// stb_truetype gives the descent as a negative number below the baseline; the sign is turned so
// that callers can add it to the ascent.
float FontFace::Descent(float pixelSize) const { return static_cast<float>(-descent) * Scale(pixelSize); }
float FontFace::LineGap(float pixelSize) const { return static_cast<float>(lineGap) * Scale(pixelSize); }

float FontFace::Advance(uint32_t glyph, float pixelSize) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(info.get(), static_cast<int>(glyph), &advance, &bearing);
    return static_cast<float>(advance) * Scale(pixelSize);
}

GlyphBox FontFace::Box(uint32_t glyph, float pixelSize) const {
    GlyphBox box;
    const float scale = Scale(pixelSize);
    stbtt_GetGlyphBitmapBox(info.get(), static_cast<int>(glyph), scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
    // Any box without area becomes all zeros, so blank glyphs look the same to callers.
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return {};
    return box;
}

void FontFace::Draw(uint32_t glyph, float pixelSize, uint8_t* out, int width, int height, int stride) const {
    const float scale = Scale(pixelSize);
    stbtt_MakeGlyphBitmap(info.get(), out, width, height, stride, scale, scale, static_cast<int>(glyph));
}

}  // namespace app
