/*
 * Packs glyph bitmaps into one coverage buffer and remembers where each went. Insert reserves a
 * rectangle through Place, growing the buffer until it fits or the height limit is reached, and
 * the caller then writes the pixels through PixelsAt. Two counters tell users what went stale:
 * revision for the pixels, generation for texture coordinates. Space is handed out but never taken
 * back singly; only Reset frees it.
 */
#include "app/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace app {

std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& key) const {
    std::size_t h = std::hash<uint32_t>{}(key.glyph);
    h = h * 31 + std::hash<int>{}(key.face);
    h = h * 31 + std::hash<int>{}(key.pixelSize);
    return h;
}

GlyphAtlas::GlyphAtlas(GlyphAtlasOptions options) : settings(options) {
    settings.width = std::max(settings.width, 16);
    // The starting height is fitted under the limit before the limit is raised to it, so height
    // never exceeds maxHeight. A height of 256 with a maxHeight of 8 ends with both at 16.
    settings.height = std::clamp(settings.height, 16, std::max(settings.maxHeight, 16));
    settings.maxHeight = std::max(settings.maxHeight, settings.height);
    settings.padding = std::max(settings.padding, 0);
    Reset();
    // Reset counted itself as a change; a new atlas starts from zero.
    generationCount = 0;
    revisionCount = 0;
}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
    const auto found = glyphs.find(key);
    return found == glyphs.end() ? nullptr : &found->second;
}

std::optional<AtlasGlyph> GlyphAtlas::Insert(const GlyphKey& key, int width, int height, int offsetX, int offsetY) {
    // A known key keeps its first rectangle and offsets, and the sizes passed now are ignored.
    if (const AtlasGlyph* known = Find(key)) return *known;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width + 2 * settings.padding > atlasWidth || height + 2 * settings.padding > settings.maxHeight) {
        return std::nullopt;  // no growth would make room
    }
    std::optional<AtlasRect> rect = Place(width, height);
    while (!rect && Grow()) rect = Place(width, height);
    if (!rect) return std::nullopt;
    const AtlasGlyph glyph{.rect = *rect, .offsetX = offsetX, .offsetY = offsetY};
    glyphs.emplace(key, glyph);
    ++revisionCount;
    return glyph;
}

// The revision is raised when the pointer is handed out, before the caller writes. Growth or a
// reset can move the buffer, so the pointer must not be kept across an Insert or Reset.
uint8_t* GlyphAtlas::PixelsAt(const AtlasRect& rect) {
    ++revisionCount;
    return coverage.data() + static_cast<std::size_t>(rect.y) * static_cast<std::size_t>(atlasWidth) +
           static_cast<std::size_t>(rect.x);
}

void GlyphAtlas::Reset() {
    atlasWidth = settings.width;
    atlasHeight = settings.height;
    coverage.assign(static_cast<std::size_t>(atlasWidth) * static_cast<std::size_t>(atlasHeight), 0);
    shelves.clear();
    glyphs.clear();
    ++generationCount;
    ++revisionCount;
}

std::optional<AtlasRect> GlyphAtlas::Place(int width, int height) {
    // Blank glyphs (spaces) take no room.
    if (width == 0 || height == 0) return AtlasRect{};
    const int paddedWidth = width + 2 * settings.padding;
    const int paddedHeight = height + 2 * settings.padding;
    if (paddedWidth > atlasWidth) return std::nullopt;
    // The shortest shelf that is tall enough and has room, wasting at most a third of its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves) {
        const bool fits = shelf.height >= paddedHeight && shelf.usedWidth + paddedWidth <= atlasWidth;
        // For a padded height of 20, a shelf of 30 is accepted (60 >= 60) but one of 31 is not (60
        // < 62), and a new shelf is opened if no other suits.
        if (fits && paddedHeight * 3 >= shelf.height * 2 && (!best || shelf.height < best->height)) best = &shelf;
    }
    if (!best) {
        // Shelves are stacked without gaps in the order they were added, so the last one's bottom
        // edge is the first free row.
        const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (top + paddedHeight > atlasHeight) return std::nullopt;
        shelves.push_back({.y = top, .height = paddedHeight, .usedWidth = 0});
        best = &shelves.back();
    }
    const AtlasRect rect{
        .x = best->usedWidth + settings.padding, .y = best->y + settings.padding, .width = width, .height = height};
    best->usedWidth += paddedWidth;
    return rect;
}

bool GlyphAtlas::Grow() {
    if (atlasHeight >= settings.maxHeight) return false;
    // Rows keep their place, so the pixel rectangles stay valid; uv rectangles do not.
    atlasHeight = std::min(atlasHeight * 2, settings.maxHeight);
    // The width stays fixed, so resizing only appends blank rows. A glyph at row 128 of 256 moves
    // from v = 0.5 to 0.25 when the height doubles, hence the new generation.
    coverage.resize(static_cast<std::size_t>(atlasWidth) * static_cast<std::size_t>(atlasHeight), 0);
    ++generationCount;
    ++revisionCount;
    return true;
}

}  // namespace app
