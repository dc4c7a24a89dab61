#pragma once
// FontLibrary: the game's fonts, found by path at start, grouped into families. A family is an
// ordered fallback chain of faces: each character is drawn by the first face of the chain that has
// it, except that combining marks stay in the face of their base letter and spaces, digits and
// punctuation stay in the face of the text around them.

#include "app/text/FontFace.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct FontFamilyDefinition {
    std::string name;
    std::vector<FontSource> faces;  // first choice first
};

class FontLibrary;

struct FontLibraryLoad {
    std::unique_ptr<FontLibrary> fonts;
    std::string error;  // empty when fonts is set
};

class FontLibrary {
public:
    /// Latin and Cyrillic from DejaVu Sans, then Thai from Loma.
    static constexpr std::string_view DefaultFamily = "Default";
    /// Thai text: Loma first (it also has Latin), DejaVu Sans for the rest.
    static constexpr std::string_view ThaiFamily = "Thai";
    /// The families of the other languages' texts. DejaVu Sans covers Cyrillic and every Latin
    /// letter the tables use, Vietnamese's stacked marks included; Loma follows for Thai names.
    static constexpr std::string_view RussianFamily = "Russian";
    static constexpr std::string_view EnglishFamily = "English";
    static constexpr std::string_view NormalFamily = "Normal";
    static constexpr std::string_view DebianFontFolder = "/usr/share/fonts/truetype";

    /// The game's families, with the files where Debian's font packages put them: the default one
    /// for texts that name no family, and one per font family of the language font table.
    static std::vector<FontFamilyDefinition> StandardFamilies(
        const std::filesystem::path& fontFolder = DebianFontFolder);
    /// Reads every face the families name (each file once). The first family is the default one.
    /// Fails on the first face that is missing or unreadable, naming the file and its package.
    [[nodiscard]] static FontLibraryLoad Load(const std::vector<FontFamilyDefinition>& families);

    /// Index of the family with that name, or -1.
    int FindFamily(std::string_view name) const;
    const std::string& familyName(int family) const { return families.at(static_cast<std::size_t>(family)).name; }
    int familyCount() const { return static_cast<int>(families.size()); }
    /// The family's faces as indices into the library, first choice first.
    const std::vector<int>& Chain(int family) const { return families.at(static_cast<std::size_t>(family)).faces; }
    const FontFace& face(int index) const { return *faces.at(static_cast<std::size_t>(index)); }
    int faceCount() const { return static_cast<int>(faces.size()); }

    /// The face of the family's chain that draws codepoint, given the face of the character before
    /// it (-1 at the start of a text).
    int PickFace(int family, char32_t codepoint, int previousFace) const;

private:
    struct Family {
        std::string name;
        std::vector<int> faces;
    };
    FontLibrary() = default;

    std::vector<std::unique_ptr<FontFace>> faces;
    std::vector<Family> families;
};

}  // namespace app
