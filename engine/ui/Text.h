#pragma once
// Texts: a string drawn in the element's rectangle with a font family, size, colour and alignment.
// Simple markup is understood: <b>, <i>, <color=#rrggbb> or a colour name, and the strike-through
// <s> (optionally <s color=#rrggbb>, the struck line's colour). The game has two text kinds that
// take different fonts, Text and RichText; both read markup the same way.

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment : int {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool struck = false;
    std::optional<Color> color;        // empty: the element's colour
    std::optional<Color> strikeColor;  // empty: the run's colour
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits markup into runs. A closing tag without its opening tag, and any tag not listed above,
/// stays in the text as written; an opening tag that is never closed lasts to the end.
std::vector<TextRun> ParseMarkup(std::string_view markup);
/// "#rgb", "#rrggbb", "#rrggbbaa" or a plain colour name (red, green, blue, white, black, yellow,
/// cyan, magenta, grey, orange, purple); empty for anything else.
std::optional<Color> ParseMarkupColor(std::string_view value);

class TextGraphic : public Graphic {
public:
    void CopyTextTo(TextGraphic& copy) const;
    /// The runs to draw; one plain run of the whole string when markup is off.
    std::vector<TextRun> Runs() const;
    /// The string as the player reads it, without markup.
    std::string PlainText() const;

    // Scene configuration
    std::string text;
    std::string font;  // font family name
    float fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool markup = true;
};

class Text final : public TextGraphic {
public:
    Component* CloneInto(Node& target) const override;
};

class RichText final : public TextGraphic {
public:
    Component* CloneInto(Node& target) const override;
};

}  // namespace engine
