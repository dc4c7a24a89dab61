/*
 * Builds one PNG that shows the finished picture of each catalogue world as a captioned tile.
 * RunContactSheet gathers the worlds, loads and halves their pictures into entries, and only then
 * works out the tile size, since that depends on the largest picture. Each tile is painted in
 * layers: background, blended picture, caption. The drawing helpers write straight into the sheet,
 * so its size and the tile positions must follow the same formula.
 */
#include "app/ContactSheet.h"

#include "app/text/FontLibrary.h"
#include "app/text/TextImage.h"
#include "app/text/TextSystem.h"
#include "engine/image/Png.h"
#include "game/levels/World.h"
#include "game/scenes/CatalogueScenes.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace app {
namespace {

// An upper limit: with fewer entries the sheet is only as wide as it needs to be.
constexpr int Columns = 6;
constexpr int Shrink = 2;  // each picture is drawn at half its size
constexpr int Gap = 16;    // pixels between tiles and round the sheet
constexpr int CaptionHeight = 40;
constexpr float CaptionPixels = 22;
const engine::Rgba8 SheetColour{236, 241, 246, 255};
const engine::Rgba8 TileColour{206, 228, 242, 255};  // a pale sky behind each building
const engine::Rgba8 CaptionColour{37, 50, 74, 255};

// Holds its own copy of the name and the reduced picture, so the full-size image can be dropped
// after each load.
struct Entry {
    std::string name;
    engine::Bitmap picture;
};

/// The picture made `Shrink` times smaller, each pixel the average of its block (weighted by alpha).
engine::Bitmap Shrunk(const engine::Bitmap& picture) {
    // Integer division drops a leftover edge: a picture 101 pixels wide becomes 50, and its last
    // column is not read.
    engine::Bitmap out = engine::Bitmap::Filled(picture.width / Shrink, picture.height / Shrink, {});
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Colours are summed times their alpha so that transparent pixels do not tint the
            // edges. One opaque pixel of red 255 beside three clear ones gives r = 65025 / 255 =
            // 255 and alpha 255 / 4 = 63: still full red, only fainter.
            int r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < Shrink; ++dy)
                for (int dx = 0; dx < Shrink; ++dx) {
                    const engine::Rgba8 p = picture.At(x * Shrink + dx, y * Shrink + dy);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            // A fully transparent block has no colour to average, and dividing by a would be a
            // division by zero.
            if (a == 0) continue;
            out.Set(x, y,
                    {static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a), static_cast<uint8_t>(b / a),
                     static_cast<uint8_t>(a / (Shrink * Shrink))});
        }
    return out;
}

/// Draws picture over the sheet with its top-left corner at (left, top), blending by its alpha.
void Blend(engine::Bitmap& sheet, const engine::Bitmap& picture, int left, int top) {
    // Nothing is clipped here; the caller must place the picture wholly inside the sheet.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const engine::Rgba8 p = picture.At(x, y);
            const engine::Rgba8 under = sheet.At(left + x, top + y);
            auto mix = [&](uint8_t over, uint8_t base) {
                // Adding 127 rounds to the nearest value: 200 over 101 at alpha 128 gives (25600 +
                // 12827 + 127) / 255 = 151, where plain division would give 150. Alpha 0 returns
                // the base unchanged.
                return static_cast<uint8_t>((over * p.a + base * (255 - p.a) + 127) / 255);
            };
            sheet.Set(left + x, top + y, {mix(p.r, under.r), mix(p.g, under.g), mix(p.b, under.b), 255});
        }
}

void Fill(engine::Bitmap& sheet, int left, int top, int width, int height, engine::Rgba8 colour) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) sheet.Set(x, y, colour);
}

}  // namespace

int RunContactSheet(const std::filesystem::path& outFile) {
    const std::filesystem::path content = game::FindContentFolder();
    if (content.empty()) {
        std::fprintf(stderr, "velmora: cannot find the content folder (set VELMORA_CONTENT_DIR)\n");
        return 1;
    }
    const game::CatalogueLoadResult loaded = game::LoadCatalogue(content / "catalogue.json");
    for (const std::string& problem : loaded.problems) std::fprintf(stderr, "velmora: %s\n", problem.c_str());
    if (!loaded.problems.empty()) return 1;
    const game::Catalogue& catalogue = loaded.catalogue;
    // These pointers lead into loaded, which must stay alive and unchanged while they are used.
    // The order of insertion is the order of the tiles.
    std::vector<const game::World*> worlds = {&catalogue.tutorial.world};
    for (const game::Age& age : catalogue.ages)
        for (const game::Level& level : age.levelTable.worlds) worlds.push_back(&level.world);
    if (!catalogue.bigMap.world.iD.empty()) worlds.push_back(&catalogue.bigMap.world);

    std::vector<Entry> entries;
    for (const game::World* world : worlds) {
        const std::filesystem::path file = content / (world->imageFinishPath + ".png");
        // The path must be tested for emptiness too, as file would otherwise be just ".png" in the
        // content folder.
        if (world->imageFinishPath.empty() || !std::filesystem::is_regular_file(file)) {
            std::printf("%s: no finished picture, left out\n", world->iD.c_str());
            continue;
        }
        // Unlike a missing picture, one that exists but cannot be read ends the run.
        engine::PngReadResult read = engine::LoadPng(file);
        if (!read.image) {
            std::fprintf(stderr, "velmora: %s\n", read.error.c_str());
            return 1;
        }
        entries.push_back({world->nameOfWorld, Shrunk(*read.image)});
    }
    // Also protects the layout below: with no entries columns would be 0, and rows divides by it.
    if (entries.empty()) {
        std::fprintf(stderr, "velmora: no world has a finished picture\n");
        return 1;
    }

    FontLibraryLoad fonts = FontLibrary::Load(FontLibrary::StandardFamilies());
    if (!fonts.fonts) {
        std::fprintf(stderr, "velmora: %s\n", fonts.error.c_str());
        return 1;
    }
    TextSystem text(*fonts.fonts);
    // The widest and the tallest picture may be different ones; every tile gets room for both.
    int tileWidth = 0, pictureHeight = 0;
    for (const Entry& entry : entries) {
        tileWidth = std::max(tileWidth, entry.picture.width);
        pictureHeight = std::max(pictureHeight, entry.picture.height);
    }
    const int tileHeight = pictureHeight + CaptionHeight;
    const int columns = std::min<int>(Columns, static_cast<int>(entries.size()));
    // Rounds up, so 14 entries in 6 columns take (14 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    // One gap leads and one follows each tile: 6 columns of 100 pixels make 16 + 6 * 116 = 712.
    engine::Bitmap sheet =
        engine::Bitmap::Filled(Gap + columns * (tileWidth + Gap), Gap + rows * (tileHeight + Gap), SheetColour);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // Entry 8 of a six-column sheet lands in column 2, row 1; with tiles 100 wide, left is 16
        // + 2 * 116 = 248.
        const int left = Gap + static_cast<int>(i) % columns * (tileWidth + Gap);
        const int top = Gap + static_cast<int>(i) / columns * (tileHeight + Gap);
        Fill(sheet, left, top, tileWidth, pictureHeight, TileColour);
        Blend(sheet, entry.picture, left + (tileWidth - entry.picture.width) / 2,
              top + (pictureHeight - entry.picture.height) / 2);
        // The layout centres the name within the tile's width, so the text is drawn from the
        // tile's left edge.
        const TextLayout caption = text.Layout(entry.name, TextStyle{.pixelSize = CaptionPixels,
                                                                     .align = TextAlign::Center,
                                                                     .maxWidth = static_cast<float>(tileWidth)});
        // Centres the text block in the caption strip: a height of 26 leaves (40 - 26) / 2 = 7
        // pixels above it.
        const int captionTop = top + pictureHeight + (CaptionHeight - static_cast<int>(caption.height)) / 2;
        DrawText(sheet, caption, text.atlas(), left, captionTop, CaptionColour);
    }
    if (auto error = engine::SavePng(outFile, sheet, engine::PngChannels::Rgb)) {
        std::fprintf(stderr, "velmora: %s\n", error->c_str());
        return 1;
    }
    std::printf("%s: %zu worlds\n", outFile.string().c_str(), entries.size());
    return 0;
}

}  // namespace app
