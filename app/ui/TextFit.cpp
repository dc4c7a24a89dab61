/*
 * Lays an interface text out in its draw item's box and measures how well it fits. The item's
 * corners give the box in screen pixels, and the ratio of those pixels to canvas units scales the
 * font. TextStyleInBox turns the graphic's settings into a layout style. MeasureTextInBox lays the
 * plain text out with that style, finds the layout's top edge in the box, then gathers the glyphs'
 * ink and looks for words cut by wrapping. Nothing is kept between calls.
 */
#include "app/ui/TextFit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <algorithm>

namespace app {
namespace {

TextAlign HorizontalOf(engine::TextAlignment alignment) {
    switch (alignment) {
        case engine::TextAlignment::UpperCenter:
        case engine::TextAlignment::MiddleCenter:
        case engine::TextAlignment::LowerCenter:
            return TextAlign::Center;
        case engine::TextAlignment::UpperRight:
        case engine::TextAlignment::MiddleRight:
        case engine::TextAlignment::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

/// 0 top, 0.5 middle, 1 bottom.
float VerticalOf(engine::TextAlignment alignment) {
    switch (alignment) {
        case engine::TextAlignment::MiddleLeft:
        case engine::TextAlignment::MiddleCenter:
        case engine::TextAlignment::MiddleRight:
            return 0.5f;
        case engine::TextAlignment::LowerLeft:
        case engine::TextAlignment::LowerCenter:
        case engine::TextAlignment::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

/// Whether a line may end before byte `end` of text: after a space or a zero-width space.
bool EndsAtBreak(std::string_view text, uint32_t end) {
    // These ends count as breaks, which also keeps the index end - 1 below inside the text.
    if (end == 0 || end > text.size()) return true;
    const char last = text[end - 1];
    if (last == ' ' || last == '\t') return true;
    const std::string_view before = text.substr(0, end);
    // Both characters take several bytes in UTF-8, so the whole sequence is compared, not just the
    // last byte.
    return before.ends_with("\u200B") || before.ends_with("\u3000");
}

}  // namespace

float InterfacePixelsPerUnit(const engine::InterfaceDrawItem& item) {
    const float units = item.graphic->rectTransform().rect().width();
    const float pixels = glm::length(item.corners[2] - item.corners[1]);
    // A rect 200 units wide whose corners lie 300 pixels apart gives 1.5. If either width is zero,
    // the root canvas's scale stands in, or 1 without a canvas.
    if (units > 0 && pixels > 0) return pixels / units;
    const engine::Canvas* canvas = engine::Canvas::RootOf(item.graphic->node());
    return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

engine::Vec2 TextBoxSize(const engine::InterfaceDrawItem& item) {
    return {glm::length(item.corners[2] - item.corners[1]), glm::length(item.corners[1] - item.corners[0])};
}

TextStyle TextStyleInBox(const engine::InterfaceDrawItem& item, const engine::TextGraphic& graphic) {
    TextStyle style;
    style.family = graphic.font.empty() ? std::string(FontLibrary::DefaultFamily) : graphic.font;
    // A font size of 40 at 1.5 pixels per unit becomes 60; the clamp holds very small or large
    // results within 1 and MaxPixelSize.
    style.pixelSize = std::clamp(graphic.fontSize * InterfacePixelsPerUnit(item), 1.0f, TextSystem::MaxPixelSize);
    style.align = HorizontalOf(graphic.alignment);
    style.maxWidth = std::max(TextBoxSize(item).x, 1.0f);
    return style;
}

float TextTopInBox(const TextLayout& layout, float boxHeight, engine::TextAlignment alignment) {
    // The spare height is shared out by alignment: a layout 30 high in a box of 50 starts at 10
    // when centred, and one 60 high starts at -5.
    return std::round((boxHeight - layout.height) * VerticalOf(alignment));
}

TextFit MeasureTextInBox(TextSystem& text, const engine::InterfaceDrawItem& item, const engine::TextGraphic& graphic) {
    const std::string plain = graphic.PlainText();
    const TextLayout layout = text.Layout(plain, TextStyleInBox(item, graphic));
    TextFit fit;
    const engine::Vec2 box = TextBoxSize(item);
    fit.boxWidth = box.x;
    fit.boxHeight = box.y;
    fit.width = layout.width;
    fit.lines = static_cast<int>(layout.lines.size());
    // Without lines the height stays 0; the formula would otherwise count minus one pitch.
    if (fit.lines > 0)
        fit.height = static_cast<float>(fit.lines - 1) * layout.lineHeight + layout.ascent + layout.descent;
    const float top = TextTopInBox(layout, box.y, graphic.alignment);
    // The extremes give way to the first quad's edges. A text without glyphs keeps both at 0.
    if (!layout.quads.empty()) {
        fit.inkTop = 1e9f;
        fit.inkBottom = -1e9f;
    }
    for (const GlyphQuad& quad : layout.quads) {
        fit.inkTop = std::min(fit.inkTop, top + quad.y0);
        fit.inkBottom = std::max(fit.inkBottom, top + quad.y1);
    }
    // Writing l + 1 on the left matters: size() - 1 would wrap round to a huge number for an empty
    // layout.
    for (std::size_t l = 0; l + 1 < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        const bool wrapped = layout.lines[l + 1].firstByte == line.endByte;  // not a new paragraph
        if (wrapped && !EndsAtBreak(plain, line.endByte)) fit.cutsWord = true;
    }
    return fit;
}

}  // namespace app
