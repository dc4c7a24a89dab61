/*
 * Loads font families from files and checks both the errors of a failed load and the choice of a
 * face for each character. The first test feeds Load definitions that cannot work and looks for
 * the helpful parts of the message. The second loads the standard families and asks PickFace for a
 * face, given the family, the character and the face used just before it. It needs the standard
 * font files to be installed.
 */
#include "app/text/FontLibrary.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(FontLibraryTest, MissingOrBrokenFontFilesNameTheFileAndThePackage) {
    const std::filesystem::path folder = testing_support::MakeTempFolder("velmora-fonts");
    std::ofstream(folder / "Broken.ttf") << "this is not a font";
    // A face from the standard list, put first in the second row so that the error has to come
    // from the face after it.
    const app::FontSource dejaVu = app::FontLibrary::StandardFamilies().front().faces.front();
    struct Row {
        std::string what;
        std::vector<app::FontFamilyDefinition> families;
        // Every one of these pieces must occur in the message; the wording between them is free.
        std::vector<std::string> inError;
    };
    const std::vector<Row> rows = {
        {"font folder elsewhere",
         app::FontLibrary::StandardFamilies("/nonexistent/fonts"),
         {"/nonexistent/fonts/dejavu/DejaVuSans.ttf", "fonts-dejavu-core", "apt-get install fonts-dejavu-core"}},
        {"second face missing",
         {{.name = "Default", .faces = {dejaVu, {.path = folder / "Loma.ttf", .package = "fonts-tlwg-loma-ttf"}}}},
         {(folder / "Loma.ttf").string(), "is missing", "install the Debian package fonts-tlwg-loma-ttf"}},
        {"not a font",
         {{.name = "Default", .faces = {{.path = folder / "Broken.ttf", .package = "x"}}}},
         {(folder / "Broken.ttf").string(), "cannot be read", "not a TrueType or OpenType font"}},
        {"family without faces", {{.name = "Empty", .faces = {}}}, {"'Empty'", "names no font files"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const app::FontLibraryLoad loaded = app::FontLibrary::Load(row.families);
        // One bad face or family fails the whole load: no partial library comes back.
        EXPECT_EQ(loaded.fonts, nullptr);
        for (const std::string& part : row.inError)
            EXPECT_NE(loaded.error.find(part), std::string::npos) << loaded.error;
    }
    std::filesystem::remove_all(folder);
}

TEST(FontLibraryTest, StandardFamiliesShareFacesAndFallBackInOrder) {
    const app::FontLibraryLoad loaded = app::FontLibrary::Load(app::FontLibrary::StandardFamilies());
    ASSERT_NE(loaded.fonts, nullptr) << loaded.error;
    const app::FontLibrary& fonts = *loaded.fonts;
    // Both families use DejaVu Sans and Loma in their own order, yet the library holds one face
    // for each file.
    EXPECT_EQ(fonts.faceCount(), 2) << "each file is read once";
    const int normal = fonts.FindFamily("Default");
    const int thai = fonts.FindFamily("Thai");
    ASSERT_EQ(normal, 0);
    ASSERT_GE(thai, 0);
    EXPECT_EQ(fonts.FindFamily("Klingon"), -1);
    // Faces are compared by file name without extension, so the table does not depend on the order
    // in which they were loaded.
    const auto name = [&fonts](int face) { return fonts.face(face).source().path.stem().string(); };

    struct Row {
        int family;
        char32_t codepoint;
        std::string previous;  // face of the character before, "" at the start
        std::string expected;
    };
    const Row rows[] = {
        {normal, U'A', "", "DejaVuSans"},
        {normal, U'Ж', "", "DejaVuSans"},
        {normal, U'ก', "", "Loma"},
        {thai, U'A', "", "Loma"},
        {thai, U'Ж', "Loma", "DejaVuSans"},
        // Spaces and digits stay in the face of the text around them.
        {normal, U' ', "Loma", "Loma"},
        {normal, U'7', "Loma", "Loma"},
        {normal, U'7', "", "DejaVuSans"},
        // A combining tilde stays on its Cyrillic letter although Loma, first for Thai, has one.
        {thai, 0x0303, "DejaVuSans", "DejaVuSans"},
        {thai, 0x0303, "", "Loma"},
        // Nothing has it: the text's own face shows the missing-glyph box.
        {thai, 0x10FFFD, "DejaVuSans", "DejaVuSans"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << fonts.familyName(row.family) << " U+" << std::hex
                                        << static_cast<uint32_t>(row.codepoint) << " after '" << row.previous << "'");
        // -1 stands for no character before. An empty `previous` matches no face name, so it stays
        // -1.
        int previous = -1;
        for (int f = 0; f < fonts.faceCount(); ++f)
            if (name(f) == row.previous) previous = f;
        EXPECT_EQ(name(fonts.PickFace(row.family, row.codepoint, previous)), row.expected);
    }
}

}  // namespace
