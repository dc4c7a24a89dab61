/*
 * Turns UTF-8 text into glyph quads that point into the atlas. Layout decodes the bytes, cuts the
 * codepoints into paragraphs, splits those into runs by face and script, shapes the runs, groups
 * the glyphs into clusters and wraps them; it then aligns the lines and hands them to
 * PlaceInAtlas. Indices change unit on the way (byte, codepoint, piece, cluster), and
 * Decoded::bytes leads from codepoints back to bytes. Vertical metrics wait until the whole text
 * is shaped, since they depend on the faces used. The atlas lives on between calls and may be
 * reset by a later one, so a layout holds only for its atlas generation.
 */
#include "app/text/TextSystem.h"

#include "engine/core/Log.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr std::string_view UnknownFamilyLine = "Text: no font family '{0}'; using '{1}'";
constexpr std::string_view AtlasFullLine =
    "Text: a {0} px text has more glyphs than the atlas holds; some are not drawn";
constexpr char32_t Replacement = 0xFFFD;

// The two vectors run in parallel, with one extra entry in bytes, so an index equal to the number
// of codepoints still gives a byte offset. Layout relies on this for text that ends without a
// newline.
struct Decoded {
    std::vector<char32_t> codepoints;
    std::vector<uint32_t> bytes;  // byte offset of each codepoint, and the text's length at the end
};

/// UTF-8 to codepoints; each byte that does not start a valid sequence becomes U+FFFD.
Decoded Decode(std::string_view text) {
    Decoded out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Sequence length, payload bits of the lead byte, and the smallest value that length may
        // encode (anything smaller is an overlong form).
        int length = 0;
        // Worked example: E2 82 AC has lead E2, so length 3 and payload 2; adding 82 gives 0x82,
        // adding AC gives 0x20AC, which is above the minimum of 0x800 and is accepted.
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        }
        // A lead byte outside the ranges above leaves length at 0 and is invalid at once. The size
        // test comes before the loop so that a sequence cut off by the end of the text is never
        // read past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, values above the Unicode range and UTF-16 surrogates. E0 80 80,
        // for instance, decodes to 0, which is below 0x800.
        valid = valid && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.bytes.push_back(static_cast<uint32_t>(i));
        out.codepoints.push_back(valid ? cp : Replacement);
        // A bad sequence advances by one byte only, so a valid character right behind a broken
        // lead byte is still found. E0 80 80 therefore yields three replacement characters.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    out.bytes.push_back(static_cast<uint32_t>(text.size()));
    return out;
}

bool IsBreakingSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }
/// Lines may break after a space or a zero-width space (how Thai text marks its word breaks).
bool BreaksAfter(char32_t cp) { return IsBreakingSpace(cp) || cp == 0x200B; }

// A half-open range of codepoints, counted from the start of the whole text and not of the
// paragraph, that can be shaped in one call.
struct Run {
    std::size_t start = 0;  // codepoint index
    std::size_t end = 0;
    int face = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
};

/// Splits a paragraph into runs of one face and one script; characters common to every script
/// (spaces, digits, punctuation) and marks join the run they are in.
std::vector<Run> Itemise(const FontLibrary& fonts, int family, const std::vector<char32_t>& cps, std::size_t begin,
                         std::size_t end) {
    std::vector<Run> runs;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // The face of the preceding character is passed to PickFace; -1 stands for none at the start
    // of a paragraph.
    int previousFace = -1;
    for (std::size_t i = begin; i < end; ++i) {
        const int face = fonts.PickFace(family, cps[i], previousFace);
        hb_script_t script = hb_unicode_script(unicode, cps[i]);
        const bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
        previousFace = face;
        if (!runs.empty() && runs.back().face == face) {
            Run& run = runs.back();
            // A run that has seen only neutral characters takes the script of the first character
            // that has one. With a single face, "12ab" is one Latin run, and in Latin text
            // followed by a space and Thai the space stays with the Latin run while the first Thai
            // letter opens a new one. A change of face opens a new run whatever the script.
            if (neutral || run.script == HB_SCRIPT_COMMON || run.script == script) {
                if (run.script == HB_SCRIPT_COMMON && !neutral) run.script = script;
                run.end = i + 1;
                continue;
            }
        }
        runs.push_back({.start = i, .end = i + 1, .face = face, .script = neutral ? HB_SCRIPT_COMMON : script});
    }
    return runs;
}

// A shaped glyph before it has a place: x, y, line and byteOffset keep their defaults until Layout
// puts it on a line.
struct Piece {
    ShapedGlyph glyph;
    std::size_t cluster = 0;  // codepoint index
};

std::vector<Piece> Shape(const FontLibrary& fonts, const Run& run, const std::vector<char32_t>& cps,
                         std::size_t paragraphBegin, std::size_t paragraphEnd, float pixelSize) {
    const FontFace& face = fonts.face(run.face);
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole paragraph goes in as context, so shaping at the run's edges sees its neighbours.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(cps.data() + paragraphBegin),
                        static_cast<int>(paragraphEnd - paragraphBegin),
                        static_cast<unsigned>(run.start - paragraphBegin), static_cast<int>(run.end - run.start));
    // Left to right is fixed here, which makes HarfBuzz return cluster values in rising order.
    // GroupClusters depends on that order to find where a cluster ends.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    // Fills in only what is still unset, here the language; the direction and script chosen above
    // are kept.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = face.Scale(pixelSize);
    std::vector<Piece> pieces;
    pieces.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Piece piece;
        piece.glyph.face = run.face;
        // After shaping, HarfBuzz's codepoint field holds the glyph index in the face, no longer
        // the character.
        piece.glyph.glyph = infos[i].codepoint;
        piece.glyph.advance = static_cast<float>(positions[i].x_advance) * scale;
        piece.glyph.offsetX = static_cast<float>(positions[i].x_offset) * scale;
        piece.glyph.offsetY = static_cast<float>(positions[i].y_offset) * scale;
        // HarfBuzz counts clusters from the start of the array it was given, which is the
        // paragraph, so the paragraph's start is added to get an index into the whole text.
        piece.cluster = paragraphBegin + infos[i].cluster;
        pieces.push_back(piece);
    }
    // The infos and positions arrays belong to the buffer, so it may go only after the loop has
    // copied them.
    hb_buffer_destroy(buffer);
    return pieces;
}

// The smallest unit a line may be cut into: pieces and codepoints that shaping tied together, both
// as half-open ranges. A base letter with marks can be several pieces, and a ligature can be one
// piece for several codepoints, so the two ranges may differ in length.
struct Cluster {
    std::size_t firstPiece = 0;
    std::size_t endPiece = 0;
    std::size_t firstCodepoint = 0;
    std::size_t endCodepoint = 0;
    float width = 0;
    bool isSpace = false;
    bool breakAfter = false;
};

std::vector<Cluster> GroupClusters(const std::vector<Piece>& pieces, const std::vector<char32_t>& cps,
                                   std::size_t paragraphEnd) {
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Neighbouring pieces with the same cluster value belong together; comparing with the open
        // cluster's first piece is enough because equal values are adjacent.
        if (clusters.empty() || pieces[i].cluster != pieces[clusters.back().firstPiece].cluster) {
            clusters.push_back({.firstPiece = i, .endPiece = i, .firstCodepoint = pieces[i].cluster});
        }
        clusters.back().endPiece = i + 1;
        clusters.back().width += pieces[i].glyph.advance;
    }
    // A second pass, since a cluster's codepoints end where the next cluster begins and that is
    // not known while it is being collected. The last one ends at paragraphEnd.
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        Cluster& cluster = clusters[c];
        cluster.endCodepoint = c + 1 < clusters.size() ? clusters[c + 1].firstCodepoint : paragraphEnd;
        cluster.isSpace = std::all_of(cps.begin() + static_cast<std::ptrdiff_t>(cluster.firstCodepoint),
                                      cps.begin() + static_cast<std::ptrdiff_t>(cluster.endCodepoint), IsBreakingSpace);
        cluster.breakAfter =
            cluster.endCodepoint > cluster.firstCodepoint && BreaksAfter(cps[cluster.endCodepoint - 1]);
    }
    return clusters;
}

/// Greedy wrapping: a line ends at the last break opportunity that keeps it within maxWidth; a
/// word longer than a line is cut between clusters. Returns the first cluster of every line.
std::vector<std::size_t> WrapLines(const std::vector<Cluster>& clusters, std::optional<float> maxWidth) {
    std::vector<std::size_t> starts = {0};
    if (!maxWidth) return starts;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;
    float width = 0;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        // Spaces never trigger a wrap; they hang over the edge and LineWidth leaves them out. The
        // test i > lineStart keeps at least one cluster on a line, so a glyph wider than maxWidth
        // cannot cause empty lines. With maxWidth 100 and widths 40, space 10, 40, 30, the last
        // cluster would reach 120, so the line breaks at cluster 2.
        if (!clusters[i].isSpace && i > lineStart && width + clusters[i].width > *maxWidth) {
            const std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            starts.push_back(breakAt);
            lineStart = breakAt;
            lastBreak = 0;
            width = 0;
            // The clusters between the break and i move to the new line, so their width is counted
            // again. In the example above that is 40, and cluster 3 then brings it to 70.
            for (std::size_t k = lineStart; k < i; ++k) width += clusters[k].width;
        }
        width += clusters[i].width;
        if (clusters[i].breakAfter) lastBreak = i + 1;
    }
    return starts;
}

float LineWidth(const std::vector<Cluster>& clusters, std::size_t begin, std::size_t end) {
    while (end > begin && clusters[end - 1].isSpace) --end;
    float width = 0;
    for (std::size_t c = begin; c < end; ++c) width += clusters[c].width;
    return width;
}

}  // namespace

TextSystem::TextSystem(const FontLibrary& fonts, GlyphAtlasOptions atlasOptions)
    : library(fonts), glyphAtlas(atlasOptions) {}

int TextSystem::ResolveFamily(const std::string& name) {
    const int family = library.FindFamily(name);
    if (family >= 0) return family;
    // insert reports true only the first time a name is seen, which limits the warning to one per
    // unknown name over the life of the system.
    if (reportedFamilies.insert(name).second) {
        engine::Log::Warning(fmt::format(UnknownFamilyLine, name, library.familyName(0)));
    }
    return 0;
}

TextLayout TextSystem::Layout(std::string_view text, const TextStyle& style) {
    TextLayout layout;
    layout.family = ResolveFamily(style.family);
    layout.pixelSize = std::clamp(std::round(style.pixelSize), 1.0f, MaxPixelSize);
    // The test is negated because every ordered comparison with NaN is false, so NaN gets in here
    // too.
    if (!(layout.pixelSize >= 1)) layout.pixelSize = 1;  // NaN
    const Decoded decoded = Decode(text);
    const std::vector<char32_t>& cps = decoded.codepoints;

    // Shape paragraph by paragraph, then cut each into lines.
    struct PendingLine {
        std::vector<Piece> pieces;
        float width = 0;
        uint32_t firstByte = 0;
        uint32_t endByte = 0;
    };
    // Lines are held back without positions, because the line height and the box width are known
    // only once the whole text has been shaped.
    std::vector<PendingLine> pending;
    std::vector<bool> usedFaces(static_cast<std::size_t>(library.faceCount()), false);
    // The first face of the family's chain counts as used even if no glyph comes from it, so text
    // without glyphs still gets a line height.
    usedFaces[static_cast<std::size_t>(library.Chain(layout.family).front())] = true;
    std::size_t paragraphBegin = 0;
    // The comparison is <= so that a trailing newline gives an empty last line: "a\n" has 2
    // codepoints, and a second paragraph begins at index 2. Empty text skips the loop and has no
    // lines.
    while (!cps.empty() && paragraphBegin <= cps.size()) {
        std::size_t paragraphEnd = paragraphBegin;
        while (paragraphEnd < cps.size() && cps[paragraphEnd] != U'\n') ++paragraphEnd;
        // A carriage return at the end of a paragraph is left out, so CRLF text lays out like LF
        // text.
        const std::size_t contentEnd =
            paragraphEnd > paragraphBegin && cps[paragraphEnd - 1] == U'\r' ? paragraphEnd - 1 : paragraphEnd;

        std::vector<Piece> pieces;
        for (const Run& run : Itemise(library, layout.family, cps, paragraphBegin, contentEnd)) {
            usedFaces[static_cast<std::size_t>(run.face)] = true;
            std::vector<Piece> shaped = Shape(library, run, cps, paragraphBegin, contentEnd, layout.pixelSize);
            pieces.insert(pieces.end(), shaped.begin(), shaped.end());
        }
        const std::vector<Cluster> clusters = GroupClusters(pieces, cps, contentEnd);
        const std::vector<std::size_t> starts = WrapLines(clusters, style.maxWidth);
        for (std::size_t l = 0; l < starts.size(); ++l) {
            const std::size_t first = starts[l];
            const std::size_t end = l + 1 < starts.size() ? starts[l + 1] : clusters.size();
            PendingLine line;
            line.width = LineWidth(clusters, first, end);
            // When there is no cluster to ask, as in an empty paragraph, the line's byte range
            // collapses to the position of contentEnd.
            line.firstByte = decoded.bytes[first < clusters.size() ? clusters[first].firstCodepoint : contentEnd];
            line.endByte = decoded.bytes[end < clusters.size() ? clusters[end].firstCodepoint : contentEnd];
            if (first < end) {
                // Trailing spaces keep their pieces, and so appear in layout.glyphs, though
                // line.width does not count them.
                line.pieces.assign(pieces.begin() + static_cast<std::ptrdiff_t>(clusters[first].firstPiece),
                                   pieces.begin() + static_cast<std::ptrdiff_t>(clusters[end - 1].endPiece));
            }
            pending.push_back(std::move(line));
        }
        paragraphBegin = paragraphEnd + 1;
    }

    // Line metrics come from the faces the text uses, so a Latin text is not as tall as Thai.
    for (int f = 0; f < library.faceCount(); ++f) {
        if (!usedFaces[static_cast<std::size_t>(f)]) continue;
        layout.ascent = std::max(layout.ascent, library.face(f).Ascent(layout.pixelSize));
        layout.descent = std::max(layout.descent, library.face(f).Descent(layout.pixelSize));
    }
    const float lineGap = library.face(library.Chain(layout.family).front()).LineGap(layout.pixelSize);
    // Rounded up to whole pixels. With ascent 37.2, descent 11.5 and no gap the sum 48.7 becomes
    // 49, and the first baselines land on 37 and 86.
    layout.lineHeight = std::ceil(layout.ascent + layout.descent + lineGap);

    for (const PendingLine& line : pending) layout.width = std::max(layout.width, line.width);
    // Given a maxWidth, lines are aligned within that width and not within the widest line. A 120
    // px line in 300 px starts at 90 when centred and at 180 when right-aligned.
    const float boxWidth = style.maxWidth.value_or(layout.width);
    for (std::size_t l = 0; l < pending.size(); ++l) {
        const PendingLine& line = pending[l];
        TextLine placed;
        placed.baseline = std::round(layout.ascent + static_cast<float>(l) * layout.lineHeight);
        placed.width = line.width;
        placed.firstByte = line.firstByte;
        placed.endByte = line.endByte;
        if (style.align == TextAlign::Center) placed.left = std::round((boxWidth - line.width) / 2);
        if (style.align == TextAlign::Right) placed.left = std::round(boxWidth - line.width);
        float pen = placed.left;
        for (const Piece& piece : line.pieces) {
            ShapedGlyph glyph = piece.glyph;
            // The offset shifts only this glyph; the pen moves on by the advance alone, so a
            // displaced mark does not push its neighbours. The vertical offset is subtracted
            // because fonts count y upwards and the box counts it downwards.
            glyph.x = pen + glyph.offsetX;
            glyph.y = placed.baseline - glyph.offsetY;
            glyph.byteOffset = decoded.bytes[piece.cluster];
            glyph.line = static_cast<int>(l);
            pen += glyph.advance;
            layout.glyphs.push_back(glyph);
        }
        layout.lines.push_back(placed);
    }
    layout.height = static_cast<float>(layout.lines.size()) * layout.lineHeight;
    PlaceInAtlas(layout);
    return layout;
}

void TextSystem::PlaceInAtlas(TextLayout& layout) {
    const int pixelSize = static_cast<int>(layout.pixelSize);
    // Both vectors match layout.glyphs index by index. Atlas entries are copied, so the quads can
    // be built after the last insertion.
    std::vector<AtlasGlyph> placed(layout.glyphs.size());
    std::vector<bool> present(layout.glyphs.size(), false);
    // Should the atlas fill up part way, it starts again and this text's glyphs go in first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool full = false;
        for (std::size_t i = 0; i < layout.glyphs.size() && !full; ++i) {
            present[i] = DrawIntoAtlas(layout.glyphs[i], pixelSize, placed[i]);
            full = !present[i];
        }
        if (!full) break;
        if (attempt == 0) {
            // The reset also drops glyphs that earlier layouts point to, and the places noted in
            // this pass no longer hold, so present is cleared and the whole text is tried again.
            // If the second pass fills up too, the glyphs placed so far are kept and the rest get
            // no quad.
            glyphAtlas.Reset();
            std::fill(present.begin(), present.end(), false);
        } else if (!reportedOverflow) {
            reportedOverflow = true;
            engine::Log::Warning(fmt::format(AtlasFullLine, pixelSize));
        }
    }
    const auto atlasWidth = static_cast<float>(glyphAtlas.width());
    const auto atlasHeight = static_cast<float>(glyphAtlas.height());
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const AtlasRect& rect = placed[i].rect;
        // Blank glyphs count as present but have an empty rectangle, so they get no quad.
        if (!present[i] || rect.width == 0) continue;
        const ShapedGlyph& glyph = layout.glyphs[i];
        GlyphQuad quad;
        // The origin is rounded before the glyph's offset is added, so one quad pixel covers one
        // atlas pixel. An x of 12.6 with offset 1 and width 9 spans 14 to 23.
        quad.x0 = std::round(glyph.x) + static_cast<float>(placed[i].offsetX);
        quad.y0 = std::round(glyph.y) + static_cast<float>(placed[i].offsetY);
        quad.x1 = quad.x0 + static_cast<float>(rect.width);
        quad.y1 = quad.y0 + static_cast<float>(rect.height);
        quad.u0 = static_cast<float>(rect.x) / atlasWidth;
        quad.v0 = static_cast<float>(rect.y) / atlasHeight;
        quad.u1 = static_cast<float>(rect.x + rect.width) / atlasWidth;
        quad.v1 = static_cast<float>(rect.y + rect.height) / atlasHeight;
        quad.atlasRect = rect;
        quad.face = glyph.face;
        quad.glyph = glyph.glyph;
        quad.byteOffset = glyph.byteOffset;
        layout.quads.push_back(quad);
    }
    // Read last, because a reset above may have changed it.
    layout.atlasGeneration = glyphAtlas.generation();
}

// Returns false only when the atlas has no room. The key includes the pixel size, so the same
// glyph at two sizes takes two places.
bool TextSystem::DrawIntoAtlas(const ShapedGlyph& glyph, int pixelSize, AtlasGlyph& placed) {
    const GlyphKey key{.face = glyph.face, .glyph = glyph.glyph, .pixelSize = pixelSize};
    if (const AtlasGlyph* known = glyphAtlas.Find(key)) {
        placed = *known;
        return true;
    }
    const FontFace& face = library.face(glyph.face);
    const auto size = static_cast<float>(pixelSize);
    const GlyphBox box = face.Box(glyph.glyph, size);
    const std::optional<AtlasGlyph> inserted = glyphAtlas.Insert(key, box.width(), box.height(), box.x0, box.y0);
    if (!inserted) return false;
    // A glyph without ink is still entered in the atlas, so the next Find succeeds, but there is
    // nothing to draw.
    if (inserted->rect.width > 0) {
        face.Draw(glyph.glyph, size, glyphAtlas.PixelsAt(inserted->rect), inserted->rect.width, inserted->rect.height,
                  glyphAtlas.stride());
    }
    placed = *inserted;
    return true;
}

}  // namespace app
