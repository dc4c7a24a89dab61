/*
 * Builds the fallback chains and picks a face from them for each character. Load reads the font
 * files into one shared list, and families hold indices into that list, so chains can name the
 * same face without loading it twice. PickFace is meant to be called along a text in order, with
 * each result handed back as previousFace for the next character.
 */
#include "app/text/FontLibrary.h"

#include <hb.h>

#include <algorithm>

namespace app {
namespace {

// True for combining marks and for characters of the Common script, such as spaces, digits and
// punctuation, which belong to no single writing system. PickFace uses it to avoid switching fonts
// in the middle of a run.
bool StaysWithNeighbour(char32_t codepoint) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    switch (hb_unicode_general_category(unicode, codepoint)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            break;
    }
    return hb_unicode_script(unicode, codepoint) == HB_SCRIPT_COMMON;
}

}  // namespace

std::vector<FontFamilyDefinition> FontLibrary::StandardFamilies(const std::filesystem::path& fontFolder) {
    const FontSource dejaVu{.path = fontFolder / "dejavu" / "DejaVuSans.ttf", .package = "fonts-dejavu-core"};
    const FontSource loma{.path = fontFolder / "tlwg" / "Loma.ttf", .package = "fonts-tlwg-loma-ttf"};
    // All five chains use the same two files and differ only in order, so loading them yields two
    // faces: index 0 for DejaVu Sans and 1 for Loma. The Thai chain is therefore {1, 0}.
    return {{.name = std::string(DefaultFamily), .faces = {dejaVu, loma}},
            {.name = std::string(ThaiFamily), .faces = {loma, dejaVu}},
            {.name = std::string(RussianFamily), .faces = {dejaVu, loma}},
            {.name = std::string(EnglishFamily), .faces = {dejaVu, loma}},
            {.name = std::string(NormalFamily), .faces = {dejaVu, loma}}};
}

FontLibraryLoad FontLibrary::Load(const std::vector<FontFamilyDefinition>& definitions) {
    std::unique_ptr<FontLibrary> library(new FontLibrary());
    if (definitions.empty()) return {.fonts = nullptr, .error = "FontLibrary: no font families given"};
    for (const FontFamilyDefinition& definition : definitions) {
        Family family{.name = definition.name, .faces = {}};
        for (const FontSource& source : definition.faces) {
            // Paths are compared as written, so two spellings of the same file would be loaded as
            // two faces.
            const auto known = std::find_if(library->faces.begin(), library->faces.end(),
                                            [&source](const auto& face) { return face->source().path == source.path; });
            if (known != library->faces.end()) {
                family.faces.push_back(static_cast<int>(known - library->faces.begin()));
                continue;
            }
            FontFaceLoad loaded = FontFace::Load(source);
            // One bad face fails the whole load; the faces read so far are freed with the library.
            if (!loaded.face) return {.fonts = nullptr, .error = std::move(loaded.error)};
            family.faces.push_back(static_cast<int>(library->faces.size()));
            library->faces.push_back(std::move(loaded.face));
        }
        if (family.faces.empty()) {
            return {.fonts = nullptr, .error = "FontLibrary: family '" + definition.name + "' names no font files"};
        }
        library->families.push_back(std::move(family));
    }
    return {.fonts = std::move(library), .error = {}};
}

int FontLibrary::FindFamily(std::string_view name) const {
    for (std::size_t i = 0; i < families.size(); ++i)
        if (families[i].name == name) return static_cast<int>(i);
    return -1;
}

// previousFace is an index into the library, not a position in the chain, and must be -1 or valid
// because it is not range checked; a bad family throws in Chain. Suppose the chain is {0, 1} and a
// Thai letter is only in face 1: it gets 1, and a following space stays in 1 if that face has it,
// though face 0 comes first. At the start of a text the same space would get face 0.
int FontLibrary::PickFace(int family, char32_t codepoint, int previousFace) const {
    const std::vector<int>& chain = Chain(family);
    if (previousFace >= 0 && StaysWithNeighbour(codepoint) &&
        faces[static_cast<std::size_t>(previousFace)]->Covers(codepoint)) {
        return previousFace;
    }
    for (int index : chain)
        if (faces[static_cast<std::size_t>(index)]->Covers(codepoint)) return index;
    // No face has it: the first face draws its missing-glyph box, unless the text around it is in
    // another face of the chain.
    return previousFace >= 0 ? previousFace : chain.front();
}

}  // namespace app
