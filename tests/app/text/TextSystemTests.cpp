/*
 * Checks text layout and drawing against real fonts: which face and glyph serve a character, where
 * marks and lines land, how a small glyph atlas copes when it runs full, and what broken UTF-8 or
 * an unknown family produces. Strings go through TextSystem::Layout, which returns glyphs, lines
 * and atlas quads; some tests stop there, others draw the text into a bitmap and count inked
 * pixels. The font library is loaded once and shared by the suite, while the log and the text
 * system are made anew for each test.
 */
#include "app/text/TextSystem.h"

#include "app/text/TextImage.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using app::TextAlign;
using app::TextStyle;

class TextSystemTest : public testing::Test {
protected:
    // The library leaves its smart pointer here, so TearDownTestSuite has to delete it. The tests
    // only borrow it.
    static void SetUpTestSuite() {
        app::FontLibraryLoad loaded = app::FontLibrary::Load(app::FontLibrary::StandardFamilies());
        ASSERT_NE(loaded.fonts, nullptr) << loaded.error;
        fonts = std::move(loaded.fonts).release();
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    std::string FaceName(int face) const { return fonts->face(face).source().path.stem().string(); }

    static app::FontLibrary* fonts;
    // Members are built in this order, so the log exists before the text system is constructed and
    // is destroyed after it.
    engine::CapturingLog log;
    app::TextSystem text{*fonts};
};
app::FontLibrary* TextSystemTest::fonts = nullptr;

struct InkBox {
    // The start values lie beyond any pixel, so the first inked one sets all four edges. With no
    // ink they stay as they are, and pixels is 0.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // right and bottom exclusive
    int pixels = 0;
};

// Any alpha above zero counts as ink, so the image needs a transparent background. A single inked
// pixel at (3, 5) gives left 3, top 5, right 4, bottom 6.
InkBox FindInk(const engine::Bitmap& image) {
    InkBox box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y).a == 0) continue;
            ++box.pixels;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

TEST_F(TextSystemTest, EachScriptIsDrawnWithItsOwnGlyphsInsideTheMeasuredBox) {
    struct Row {
        std::string text;
        std::string family;
        std::string face;
    };
    // The last row asks for Thai text in the Default family, so its glyphs have to arrive from
    // Loma by fallback.
    const Row rows[] = {
        {"Hello, world", "Default", "DejaVuSans"},
        {"Привет, мир", "Default", "DejaVuSans"},
        {"สวัสดีครับ ยินดีต้อนรับ", "Thai", "Loma"},
        {"ปู่ฟ้า", "Default", "Loma"},
    };
    constexpr int Padding = 6;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const TextStyle style{.family = row.family, .pixelSize = 40};
        const app::TextLayout layout = text.Layout(row.text, style);
        ASSERT_FALSE(layout.glyphs.empty());
        for (const app::ShapedGlyph& glyph : layout.glyphs) {
            // Glyph 0 is the font's missing-glyph box, so a nonzero index shows that the face
            // really covers the character.
            EXPECT_NE(glyph.glyph, 0u) << "missing glyph at byte " << glyph.byteOffset;
            EXPECT_EQ(FaceName(glyph.face), row.face) << "byte " << glyph.byteOffset;
        }
        // Quads are checked apart from glyphs because a space is shaped but has nothing to draw: a
        // quad for it would sum to zero ink and fail here.
        for (const app::GlyphQuad& quad : layout.quads) {
            const app::AtlasRect& r = quad.atlasRect;
            int ink = 0;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    ink += text.atlas().pixels()[std::size_t(y * text.atlas().stride() + x)];
            EXPECT_GT(ink, 0) << "glyph " << quad.glyph << " was drawn into the atlas";
        }
        EXPECT_EQ(layout.lines.size(), 1u);
        EXPECT_GT(layout.width, 40.0f);
        EXPECT_EQ(layout.height, layout.lineHeight);

        const engine::Bitmap image = app::RenderTextImage(text, row.text, style, {20, 30, 80, 255}, {}, Padding);
        const InkBox ink = FindInk(image);
        // This also guards the edge checks below, since an empty box would pass several of them.
        EXPECT_GT(ink.pixels, 200);
        EXPECT_GE(ink.left, Padding);
        EXPECT_GE(ink.top, Padding);
        // The width is fractional, so it is rounded up, with one more pixel allowed for a soft
        // right edge: a width of 250.3 lets ink end at 6 + 251 + 1 = 258.
        EXPECT_LE(ink.right, Padding + static_cast<int>(std::ceil(layout.width)) + 1);
        EXPECT_LE(ink.bottom, Padding + static_cast<int>(std::ceil(layout.height)));
        EXPECT_GT(ink.right - ink.left, static_cast<int>(layout.width * 0.9f)) << "ink spans the measured width";
    }
}

TEST_F(TextSystemTest, ThaiMarksArePlacedByTheShaperNotStackedNaively) {
    // Over a tall consonant the tone mark moves left, and the font swaps in its shifted form.
    struct Row {
        std::string text;
        char32_t base;
        char32_t toneMark;
    };
    // In the first word a vowel below the consonant comes between base and tone mark; in the
    // second the mark follows the base directly.
    const Row rows[] = {{"ปู่", U'ป', 0x0E48}, {"ฟ้า", U'ฟ', 0x0E49}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const app::TextLayout layout = text.Layout(row.text, {.family = "Thai", .pixelSize = 64});
        const app::FontFace& loma = fonts->face(layout.glyphs.front().face);
        // The glyph and position that a plain character-by-character layout would give the mark;
        // the shaped result must differ from both.
        const uint32_t naiveMark = loma.GlyphIndex(row.toneMark);
        const float naiveMarkX = loma.Advance(loma.GlyphIndex(row.base), 64);  // at the pen, after the base
        ASSERT_NE(naiveMark, 0u);
        EXPECT_EQ(layout.glyphs.front().glyph, loma.GlyphIndex(row.base));
        // The mark is found by its leftward offset rather than by its glyph index, because the
        // font's substitution changes that index.
        const auto mark = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                                       [](const app::ShapedGlyph& g) { return g.offsetX < -1.0f; });
        ASSERT_NE(mark, layout.glyphs.end()) << "a mark is pulled left by the font's positioning";
        // A mark takes no room of its own, so the letters after it are not pushed along.
        EXPECT_EQ(mark->advance, 0.0f);
        EXPECT_NE(mark->glyph, naiveMark);
        EXPECT_LT(mark->x, naiveMarkX - 2.0f);
        // The plain form must be gone from the whole layout, which rules out the shifted form
        // being added beside it.
        EXPECT_TRUE(std::none_of(layout.glyphs.begin(), layout.glyphs.end(),
                                 [naiveMark](const app::ShapedGlyph& g) { return g.glyph == naiveMark; }));
    }
}

TEST_F(TextSystemTest, FallbackKeepsSpacesAndDigitsWithTheirText) {
    struct Row {
        std::string text;
        std::string family;
        std::string faces;  // one letter a character: D DejaVu Sans, L Loma
    };
    // Spaces and digits take the face of the text they belong to: the 100 between Thai words is
    // Loma's though Default prefers DejaVu Sans, while the 7 and the space after it stay with
    // "Level", giving eight D and then five L. In the last row the combining mark must come from
    // the same face as its letter.
    const Row rows[] = {
        {"ราคา 100 บาท", "Default", "LLLLLLLLLLLL"},
        {"Level 7 ระดับ", "Default", "DDDDDDDDLLLLL"},
        {"เลเวล Ж", "Thai", "LLLLLLD"},
        {"и\u0303", "Thai", "DD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const app::TextLayout layout = text.Layout(row.text, {.family = row.family, .pixelSize = 30});
        std::string faces;
        for (std::size_t byte = 0; byte < row.text.size(); ++byte) {
            // UTF-8 continuation bytes have the form 10xxxxxx, so skipping them leaves one pass,
            // and one letter in faces, for each character.
            if ((static_cast<unsigned char>(row.text[byte]) & 0xC0) == 0x80) continue;  // not a character's first byte
            // The character is drawn by the glyph cluster that starts at or before it.
            const app::ShapedGlyph* drawing = nullptr;
            // Takes the glyph with the greatest offset not past this byte; on a tie the later
            // glyph wins. A character merged into a cluster has no offset of its own and so gets
            // that cluster's glyph.
            for (const app::ShapedGlyph& glyph : layout.glyphs)
                if (glyph.byteOffset <= byte && (!drawing || glyph.byteOffset >= drawing->byteOffset)) drawing = &glyph;
            ASSERT_NE(drawing, nullptr);
            faces += FaceName(drawing->face) == "Loma" ? 'L' : 'D';
        }
        EXPECT_EQ(faces, row.faces);
    }
}

TEST_F(TextSystemTest, LinesWrapAtSpacesAndZeroWidthSpacesAndAlign) {
    // Measures without a width limit, at the same 24 pixels as the layouts below. The two sizes
    // must change together, or the limits no longer fit the expected breaks.
    const auto widthOf = [this](const std::string& s, const std::string& family) {
        return text.Layout(s, {.family = family, .pixelSize = 24}).width;
    };
    struct Row {
        std::string text;
        std::string family;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // The limits come from measured text plus a little slack, so they hold whatever the font's
    // exact advances are. A space or zero-width space stays at the end of the line it breaks, a
    // newline belongs to neither line, and a word with no break point is cut between letters.
    const std::vector<Row> rows = {
        {"one two three four", "Default", widthOf("three four", "Default") + 1, {"one two ", "three four"}},
        {"one two three four", "Default", widthOf("one two three four", "Default") + 1, {"one two three four"}},
        {"a  wide\nnew line", "Default", 1000, {"a  wide", "new line"}},
        {"สวัสดี\u200Bครับ", "Thai", widthOf("สวัสดี", "Thai") + 2, {"สวัสดี\u200B", "ครับ"}},
        {"abcdefghij", "Default", widthOf("abcd", "Default") + 1, {"abcd", "efgh", "ij"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
            SCOPED_TRACE(static_cast<int>(align));
            const app::TextLayout layout = text.Layout(
                row.text, {.family = row.family, .pixelSize = 24, .align = align, .maxWidth = row.maxWidth});
            std::vector<std::string> lines;
            for (const app::TextLine& line : layout.lines) {
                lines.push_back(row.text.substr(line.firstByte, line.endByte - line.firstByte));
                EXPECT_LE(line.width, row.maxWidth);
                const float expectedLeft = align == TextAlign::Left     ? 0.0f
                                           : align == TextAlign::Center ? (row.maxWidth - line.width) / 2
                                                                        : row.maxWidth - line.width;
                EXPECT_NEAR(line.left, expectedLeft, 0.5f);
            }
            EXPECT_EQ(lines, row.lines);
            EXPECT_EQ(layout.height, layout.lineHeight * static_cast<float>(row.lines.size()));
            for (std::size_t l = 1; l < layout.lines.size(); ++l) {
                EXPECT_NEAR(layout.lines[l].baseline - layout.lines[l - 1].baseline, layout.lineHeight, 1.0f);
            }
            for (const app::ShapedGlyph& glyph : layout.glyphs) {
                const app::TextLine& line = layout.lines[static_cast<std::size_t>(glyph.line)];
                EXPECT_GE(glyph.byteOffset, line.firstByte);
                // The end is exclusive. For an empty line, where firstByte equals endByte, the
                // maximum still admits a glyph at firstByte itself.
                EXPECT_LT(glyph.byteOffset, std::max(line.endByte, line.firstByte + 1));
            }
        }
    }
    EXPECT_TRUE(text.Layout("", {}).lines.empty());
    EXPECT_EQ(text.Layout("", {}).width, 0);
}

// The atlas is kept tiny so that four short texts in three scripts cannot all fit at 28 pixels.
// The generation number changes when the atlas starts again, which makes older quads stale.
TEST_F(TextSystemTest, AFullAtlasStartsAgainAndTheNewestTextStaysWhole) {
    app::TextSystem small(*fonts, {.width = 256, .height = 32, .maxHeight = 128, .padding = 1});
    const std::string texts[] = {"The quick brown fox", "jumps over the lazy dog", "Съешь же ещё этих булок",
                                 "นกกระจอกบินข้ามทุ่ง"};
    uint64_t generation = small.atlas().generation();
    int restarts = 0;
    for (const std::string& line : texts) {
        SCOPED_TRACE(line);
        const app::TextLayout layout = small.Layout(line, {.family = "Default", .pixelSize = 28});
        if (small.atlas().generation() != generation) ++restarts;
        generation = small.atlas().generation();
        // Had the atlas restarted midway through this layout without the earlier glyphs being
        // placed again, quads would point at rectangles that now hold something else. The checks
        // below look each one up afresh.
        EXPECT_EQ(layout.atlasGeneration, small.atlas().generation());
        EXPECT_FALSE(layout.quads.empty());
        for (const app::GlyphQuad& quad : layout.quads) {
            EXPECT_EQ(small.atlas().Find({.face = quad.face, .glyph = quad.glyph, .pixelSize = 28})->rect,
                      quad.atlasRect);
            EXPECT_FLOAT_EQ(quad.u1 - quad.u0, float(quad.atlasRect.width) / float(small.atlas().width()));
            // Texture coordinates must use the atlas's present height: a rectangle 16 pixels high
            // spans 0.5 of a height of 32 but only 0.125 of 128.
            EXPECT_FLOAT_EQ(quad.v1 - quad.v0, float(quad.atlasRect.height) / float(small.atlas().height()));
        }
    }
    EXPECT_GT(restarts, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// One replacement character is expected for each bad byte, eight in all, with the four letters
// kept between them. The literal is joined from pieces because b, c and d are hex digits and would
// otherwise be read as part of the escape before them.
TEST_F(TextSystemTest, BrokenUtf8ShowsReplacementCharactersInPlace) {
    const app::FontFace& dejaVu = fonts->face(fonts->Chain(0).front());
    // A stray continuation byte, a cut-off sequence, an overlong '/', an encoded surrogate.
    const std::string broken = std::string("a\x80") + "b\xE0\xA4" + "c\xC0\xAF" + "d\xED\xA0\x80";
    const app::TextLayout layout = text.Layout(broken, {.family = "Default", .pixelSize = 20});
    std::string shown;
    // The glyph's byte offset leads back to the source letter, so the comparison covers both the
    // replacements and their positions.
    for (const app::ShapedGlyph& glyph : layout.glyphs)
        shown += glyph.glyph == dejaVu.GlyphIndex(0xFFFD) ? '?' : broken[glyph.byteOffset];
    EXPECT_EQ(shown, "a?b??c??d???");
}

TEST_F(TextSystemTest, UnknownFamilyUsesTheDefaultAndIsReportedOnce) {
    const app::TextLayout first = text.Layout("Hi", {.family = "Klingon"});
    // A second text with the same unknown name must not add a second warning.
    text.Layout("Hi again", {.family = "Klingon"});
    EXPECT_EQ(first.family, 0);
    EXPECT_EQ(FaceName(first.glyphs.front().face), "DejaVuSans");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Text: no font family 'Klingon'; using 'Default'"));
}

TEST_F(TextSystemTest, ThreeScriptsShareOneTestImage) {
    const std::string lines[] = {"Build the cottage", "Построй домик", "สร้างบ้านหลังเล็ก"};
    const std::string families[] = {"Default", "Default", "Thai"};
    engine::Bitmap image = engine::Bitmap::Filled(480, 180, {255, 255, 255, 255});
    // The bands are 56 pixels high from y = 10, so the third ends at 178, inside the 180-pixel
    // image.
    for (int i = 0; i < 3; ++i) {
        const app::TextLayout layout = text.Layout(lines[i], {.family = families[i], .pixelSize = 36});
        app::DrawText(image, layout, text.atlas(), 10, 10 + 56 * i, {30, 40, 90, 255});
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        int dark = 0;
        for (int y = 10 + 56 * i; y < 10 + 56 * (i + 1); ++y)
            for (int x = 0; x < image.width; ++x) dark += image.At(x, y).r < 128 ? 1 : 0;
        EXPECT_GT(dark, 300) << "the line has ink in its own band";
    }
}

}  // namespace
