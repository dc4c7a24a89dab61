#pragma once
// Text drawn on the processor into an engine Bitmap, with the same layout and atlas the renderer
// uses: for tests and for checking what the renderer draws.

#include "app/text/TextSystem.h"
#include "engine/image/Bitmap.h"

#include <string_view>

namespace app {

/// Blends colour over the image wherever the layout's glyphs have ink, with the text box's
/// top-left corner at (left, top). The layout must be current with the atlas.
void DrawText(engine::Bitmap& image, const TextLayout& layout, const GlyphAtlas& atlas, int left, int top,
              engine::Rgba8 colour);

/// A picture of the text: its measured box with padding on every side, filled with background
/// first. A text with no lines gives a picture of the padding alone (at least 1x1).
engine::Bitmap RenderTextImage(TextSystem& text, std::string_view utf8, const TextStyle& style, engine::Rgba8 colour,
                              engine::Rgba8 background = {}, int padding = 0);

}  // namespace app
