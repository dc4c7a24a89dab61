// The shipped phrases drawn with the families the font table gives their language: every letter
// has a glyph, Thai vowels and tone marks come out of the Thai font as marks of their own, and
// Cyrillic comes from DejaVu Sans.

#include "app/text/TextSystem.h"
#include "engine/core/Log.h"
#include "game/levels/World.h"
#include "game/localization/FontDetect.h"
#include "game/localization/FontTable.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/PhraseTables.h"
#include "game/scenes/CatalogueScenes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The character that starts at byte `at` of UTF-8 text (valid text only).
char32_t CodepointAt(std::string_view text, std::size_t at) {
    // Goes through unsigned char because plain char may be signed; a byte from 0x80 up would then
    // be negative and pass the single-byte test.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (byte(0) < 0x80) return byte(0);
    // Two bytes carry 5 and 6 bits: D0 96 gives 0x10 << 6 | 0x16 = 0x416, the letter Ж.
    if (byte(0) < 0xE0) return static_cast<char32_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
    // Three bytes carry 4, 6 and 6 bits: E0 B8 81 gives 0 | 0x38 << 6 | 0x01 = 0xE01, the Thai
    // letter ก.
    if (byte(0) < 0xF0)
        return static_cast<char32_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
    return static_cast<char32_t>(((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                                 (byte(3) & 0x3F));
}

/// Thai vowels and tone marks written above or below their consonant.
bool IsThaiMark(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); }
bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }

// Loads the fonts once for the whole suite and the phrase and font tables afresh for each test.
// The tests lay out each phrase with the text system and trace every glyph back to its character
// through the glyph's byte offset.
class LanguageFontsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        app::FontLibraryLoad loaded = app::FontLibrary::Load(app::FontLibrary::StandardFamilies());
        ASSERT_NE(loaded.fonts, nullptr) << loaded.error;
        // The static pointer owns the library from here until TearDownTestSuite deletes it.
        fonts = std::move(loaded.fonts).release();
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    void SetUp() override {
        const std::filesystem::path folder = game::FindContentFolder() / "localization";
        game::PhraseTablesLoad phrases = game::LoadPhraseTables(folder);
        // A fatal check, since the optional is dereferenced on the next line.
        ASSERT_TRUE(phrases.tables);
        tables = std::move(*phrases.tables);
        game::FontTableLoad table = game::LoadFontTable(folder / game::FontTable::FileName);
        ASSERT_TRUE(table.table) << table.error;
        fontTable = *table.table;
    }
    std::string FaceName(int face) const { return fonts->face(face).source().path.stem().string(); }
    /// The phrases the code asks for and the building names and descriptions.
    static std::vector<std::string> Keys() {
        std::vector<std::string> keys(game::CodePhraseKeys.begin(), game::CodePhraseKeys.end());
        for (const game::World& world : game::LoadCatalogue(game::FindContentFolder() / "catalogue.json").worlds) {
            // Each world adds two keys: its tile for the name, and the tile with the suffix for
            // the description.
            keys.push_back(world.tile);
            keys.push_back(world.tile + std::string(game::DescriptionSuffix));
        }
        return keys;
    }

    static app::FontLibrary* fonts;
    engine::CapturingLog log;
    // Bound to the shared library when the fixture is built, which is after SetUpTestSuite has
    // filled the pointer.
    app::TextSystem text{*fonts};
    game::PhraseTables tables;
    game::FontTable fontTable;
};
app::FontLibrary* LanguageFontsTest::fonts = nullptr;

TEST_F(LanguageFontsTest, EveryShippedPhraseIsDrawnByItsLanguagesFamiliesWithoutMissingGlyphs) {
    for (const std::string& language : tables.languages()) {
        const game::LanguageFonts families = game::FontsFor(fontTable, language);
        // A language names two families, which may differ, so each phrase is laid out with both.
        for (const std::string& family : {families.text, families.tmp}) {
            ASSERT_GE(fonts->FindFamily(family), 0) << language << ": the font library has no family " << family;
            for (const std::string& key : Keys()) {
                const std::optional<std::string_view> phrase = tables.Phrase(language, key);
                if (!phrase) continue;  // the shipped-tables test reports it
                SCOPED_TRACE(testing::Message() << language << " " << key << ": " << *phrase);
                const app::TextLayout layout = text.Layout(*phrase, {.family = family, .pixelSize = 40});
                for (const app::ShapedGlyph& glyph : layout.glyphs) {
                    // Glyph 0 is the missing-glyph box in TrueType and OpenType fonts.
                    EXPECT_NE(glyph.glyph, 0u)
                        << "U+" << std::hex << static_cast<uint32_t>(CodepointAt(*phrase, glyph.byteOffset))
                        << " has no glyph in " << FaceName(glyph.face);
                }
            }
        }
    }
}

TEST_F(LanguageFontsTest, ThaiMarksAreGlyphsOfTheThaiFontAndCyrillicComesFromDejaVu) {
    // Each row pairs a language with the face its script must come from and a test that picks out
    // the characters of that script.
    const struct {
        const char* language;
        const char* face;
        bool (*script)(char32_t);
    } rows[] = {{"Thai", "Loma", IsThai}, {"Russian", "DejaVuSans", IsCyrillic}};
    for (const auto& row : rows) {
        const std::string family = game::FontsFor(fontTable, row.language).text;
        int marks = 0, markGlyphs = 0, letters = 0;
        for (const std::string& key : Keys()) {
            const std::optional<std::string_view> phrase = tables.Phrase(row.language, key);
            // Unlike the test above, a missing phrase ends this one, because the counts below rely
            // on the full set of keys.
            ASSERT_TRUE(phrase) << key;
            SCOPED_TRACE(testing::Message() << row.language << " " << key << ": " << *phrase);
            for (std::size_t i = 0; i < phrase->size(); ++i) {
                // Skips UTF-8 continuation bytes, which have the form 10xxxxxx, so CodepointAt is
                // called only where a character starts.
                if ((static_cast<unsigned char>((*phrase)[i]) & 0xC0) == 0x80) continue;
                marks += IsThaiMark(CodepointAt(*phrase, i)) ? 1 : 0;
            }
            const app::TextLayout layout = text.Layout(*phrase, {.family = family, .pixelSize = 48});
            for (const app::ShapedGlyph& glyph : layout.glyphs) {
                // Spaces, digits and Latin letters may come from another face, so only characters
                // of the row's own script are judged.
                if (!row.script(CodepointAt(*phrase, glyph.byteOffset))) continue;
                ++letters;
                EXPECT_EQ(FaceName(glyph.face), row.face);
                // A mark is its own glyph that does not move the pen.
                if (glyph.advance == 0 && FaceName(glyph.face) == "Loma") ++markGlyphs;
            }
        }
        // Guards against passing on nothing: without enough letters the face check above would
        // hardly have run.
        EXPECT_GT(letters, 50) << row.language;
        // A lower bound, as any zero-advance Loma glyph of a Thai character is counted. For
        // Russian, with no Thai marks, it compares 0 with 0.
        EXPECT_GE(markGlyphs, marks) << row.language << ": every vowel and tone mark is shaped as a mark";
        if (std::string_view(row.language) == "Thai") {
            // Shows that the Thai phrases really contain marks; with none, the comparison above
            // would hold trivially.
            EXPECT_GT(marks, 20);
        }
    }
}

}  // namespace
