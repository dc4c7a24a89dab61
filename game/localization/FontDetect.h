#pragma once
// FontDetect: put on a text; while enabled it gives its text elements the fonts of the current
// language (Thai, Russian and English have their own, every other language the normal ones) and
// changes them again whenever the language changes.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace game {

struct FontTable;

/// The two families a language's texts use.
struct LanguageFonts {
    std::string text;  // simple text element
    std::string tmp;   // rich text element
};

/// The families of language in the table.
LanguageFonts FontsFor(const FontTable& table, std::string_view language);

class FontDetect : public engine::Component {
public:
    static constexpr std::string_view Thai = "Thai";
    static constexpr std::string_view Russian = "Russian";
    static constexpr std::string_view English = "English";

    void OnEnable() override;
    void OnDisable() override;
    engine::Component* CloneInto(engine::Node& target) const override;
    void RemapReferences(const engine::CloneMap& map) override;

    /// Gives the present elements the current language's fonts.
    void ApplyFonts();

    // Scene configuration; either may be absent
    engine::Handle<engine::Text> text;
    engine::Handle<engine::RichText> tmp;
};

}  // namespace game
