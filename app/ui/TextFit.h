#pragma once
// How an interface text sits in its box: the style the interface renderer shapes it with (its font
// family, its size in screen pixels, its alignment, wrapped at the box's width) and what that
// layout measures against the box. The renderer lays texts out through TextStyleInBox, so a check
// that texts fit sees exactly what the screen shows.

#include "app/text/TextSystem.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/Text.h"

namespace app {

/// The text as laid out in its box, in screen pixels.
struct TextFit {
    /// Glyphs are placed on whole pixels, so a text may reach this far past its box and still fit.
    static constexpr float Slack = 1;

    float boxWidth = 0;
    float boxHeight = 0;
    float width = 0;   // the widest line
    float height = 0;  // the lines at their pitch, from the first one's ascent to the last one's descent
    float inkTop = 0;  // the glyphs' highest and lowest ink, down from the box's top edge, as placed
    float inkBottom = 0;
    int lines = 0;
    bool cutsWord = false;  // a line breaks inside a word (the word is wider than the box)

    bool Fits() const {
        // A single line may be set in a box lower than its font's line (its ink still inside); lines
        // wrapped in a box need their whole pitch, or they crowd into each other.
        const bool linesFit = lines <= 1 || height <= boxHeight + Slack;
        return width <= boxWidth + Slack && inkTop >= -Slack && inkBottom <= boxHeight + Slack && linesFit && !cutsWord;
    }
};

/// Screen pixels per canvas unit along the draw item's width.
float InterfacePixelsPerUnit(const engine::InterfaceDrawItem& item);
/// The style the renderer lays the draw item's text out with.
TextStyle TextStyleInBox(const engine::InterfaceDrawItem& item, const engine::TextGraphic& graphic);
/// The box's width and height in screen pixels (the element may be turned).
engine::Vec2 TextBoxSize(const engine::InterfaceDrawItem& item);

/// Where the layout's top edge sits below the box's top edge for the text's alignment (whole pixels;
/// negative when the lines are taller than the box).
float TextTopInBox(const TextLayout& layout, float boxHeight, engine::TextAlignment alignment);

/// Lays the draw item's text out as the renderer does and measures it against its box.
TextFit MeasureTextInBox(TextSystem& text, const engine::InterfaceDrawItem& item, const engine::TextGraphic& graphic);

}  // namespace app
