/*
 * Draws interface text through a canvas and checks the resulting screen pixels. One test lays the
 * same strings out again with the window's own text system, draws them in software and compares
 * the two pictures; the other finds a struck price's letters and line by colour and compares their
 * extents. Both rely on node positions matching screen pixels one to one.
 */
#include "app/text/TextImage.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/window/GlTestWorld.h"

#include <string>

namespace app_test {
namespace {

using engine::Vec2;

class InterfaceTextTest : public GlTest {};

/// How much ink a pixel on white carries, 0..1, judged by its darkest channel.
float Ink(engine::Rgba8 p, engine::Rgba8 colour) {
    // The darkest channel has the widest range against white. For navy that is 37, so a pixel
    // whose lowest channel is 146 carries (255 - 146) / (255 - 37) = 0.5. The colour needs a
    // channel below 255, or the divisor is zero.
    const int white = 255, darkest = std::min({colour.r, colour.g, colour.b});
    const int value = std::min({p.r, p.g, p.b});
    return std::clamp(static_cast<float>(white - value) / static_cast<float>(white - darkest), 0.0f, 1.0f);
}

TEST_F(InterfaceTextTest, EnglishRussianAndThaiAreDrawnGlyphForGlyphAsTheyWereShaped) {
    struct Row {
        const char* language;
        std::string text;
        std::string family;
        std::string face;  // the font the script's letters come from
    };
    const Row rows[] = {
        {"English", "Build the cottage", "Default", "DejaVuSans"},
        {"Russian", "Собери домик", "Default", "DejaVuSans"},
        {"Thai", "สร้างบ้านหลังเล็ก ปู่ ฟ้า", "Thai", "Loma"},
    };
    constexpr int BoxWidth = 340, BoxHeight = 60, Left = 10;
    constexpr float Size = 32;
    // The labels below spell out this same colour as fractions; the two must agree, since Ink
    // scales both pictures by navy.
    const engine::Rgba8 navy{37, 50, 74, 255};

    engine::Node& canvasNode = engine::Node::Create("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
    // Anchors and pivot sit at the parent's top-left corner and y grows upward, so a distance down
    // from the top is negated. The labels start at 20, 110 and 200 and, at 60 high, do not
    // overlap.
    auto box = [&](std::string name, int top) -> engine::Node& {
        engine::Node& node = canvasNode.CreateChild(std::move(name));
        engine::RectTransform& rect = engine::RectTransform::Of(node);
        rect.SetAnchors(Vec2(0, 1), Vec2(0, 1));
        rect.SetPivot(Vec2(0, 1));
        rect.SetSizeDelta(Vec2(BoxWidth, BoxHeight));
        rect.SetAnchoredPosition(Vec2(Left, static_cast<float>(-top)));
        return node;
    };
    box("Paper", 0).AddComponent<engine::Image>();
    // Widens the paper from a label's size to nearly the whole window, so the text stands on white
    // as Ink assumes.
    engine::RectTransform::Of(*canvasNode.FindChild("Paper")).SetSizeDelta(Vec2(Width - 2 * Left, Height));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto& label = box(rows[i].language, 20 + 90 * static_cast<int>(i)).AddComponent<engine::Text>();
        label.text = rows[i].text;
        label.font = rows[i].family;
        label.fontSize = Size;
        label.color = engine::Color{37 / 255.0f, 50 / 255.0f, 74 / 255.0f, 1};
        label.alignment = engine::TextAlignment::UpperLeft;
    }
    Draw(2);
    const engine::Bitmap screen = Screen();

    app::TextSystem& text = window->text();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.language);
        // Size, alignment and width limit repeat the label's, so both layouts break and place
        // their glyphs alike.
        const app::TextLayout layout =
            text.Layout(row.text, app::TextStyle{row.family, Size, app::TextAlign::Left, static_cast<float>(BoxWidth)});
        ASSERT_FALSE(layout.quads.empty());
        int fromFace = 0;
        for (const app::GlyphQuad& quad : layout.quads)
            if (text.fonts().face(quad.face).source().path.stem() == row.face) ++fromFace;
        // A quarter may come from other faces, so a few fallback glyphs do not fail the row.
        EXPECT_GE(fromFace, static_cast<int>(layout.quads.size()) * 3 / 4) << "letters from " << row.face;

        // The same layout drawn on the processor is the reference for every pixel of the box.
        engine::Bitmap expected = engine::Bitmap::Filled(BoxWidth, BoxHeight, {255, 255, 255, 255});
        app::DrawText(expected, layout, text.atlas(), 0, 0, navy);
        const int top = 20 + 90 * static_cast<int>(i);
        int inked = 0, differing = 0;
        for (int y = 0; y < BoxHeight; ++y) {
            for (int x = 0; x < BoxWidth; ++x) {
                const float want = Ink(expected.At(x, y), navy);
                const float got = Ink(screen.At(Left + x, top + y), navy);
                // Ink in either picture counts, so text missing from the screen or drawn in the
                // wrong place also enters the total.
                if (want > 0.5f || got > 0.5f) ++inked;
                // The tolerance forgives small differences in edge smoothing. With 1000 inked
                // pixels, fewer than 50 may differ by more.
                if (std::abs(want - got) > 0.35f) ++differing;
            }
        }
        EXPECT_GT(inked, 400) << "the line has ink";
        EXPECT_LT(differing, inked / 20) << "the picture matches its shaped glyphs";
    }
}

// A sale's struck price is a centred rich text: its line covers the struck letters where they
// are drawn, not where they would stand if the text began at the box's left edge.
TEST_F(InterfaceTextTest, AStruckRunInCentredTextIsStruckWhereItsLettersAre) {
    engine::Node& canvasNode = engine::Node::Create("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
    engine::Node& paper = canvasNode.CreateChild("Paper");
    engine::RectTransform::Of(paper).SetAnchors(Vec2(0, 0), Vec2(1, 1));
    paper.AddComponent<engine::Image>();
    engine::Node& box = canvasNode.CreateChild("Price");
    engine::RectTransform& rect = engine::RectTransform::Of(box);
    rect.SetAnchors(Vec2(0, 1), Vec2(0, 1));
    rect.SetPivot(Vec2(0, 1));
    rect.SetSizeDelta(Vec2(300, 60));
    rect.SetAnchoredPosition(Vec2(30, -20));
    auto& price = box.AddComponent<engine::RichText>();
    // The tag colours only the line; the letters keep the label's black, which lets the scan tell
    // the two apart.
    price.text = "<s color=#ff0000>13.98$</s>";
    price.fontSize = 32;
    price.color = engine::Color{0, 0, 0, 1};
    price.alignment = engine::TextAlignment::MiddleCenter;
    Draw(2);
    const engine::Bitmap screen = Screen();

    // Left starts at its highest and right at -1, so a right edge still negative afterwards means
    // that nothing of that colour was found.
    int inkLeft = Width, inkRight = -1, lineLeft = Width, lineRight = -1;
    // These rows are the box itself: 20 down from the top and 60 high.
    for (int y = 20; y < 80; ++y) {
        for (int x = 0; x < Width; ++x) {
            const engine::Rgba8 p = screen.At(x, y);
            // Where the line crosses a letter the pixel counts as line. Blended edge pixels match
            // neither colour and are ignored.
            if (p.r > 200 && p.g < 60 && p.b < 60) {
                lineLeft = std::min(lineLeft, x);
                lineRight = std::max(lineRight, x);
            } else if (p.r < 100 && p.g < 100 && p.b < 100) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    ASSERT_GE(inkRight, 0) << "the price is drawn";
    ASSERT_GE(lineRight, 0) << "and struck";
    // The box runs from 30 to 330, so its middle is 180 and the two edges should add up to 360. A
    // tolerance of 12 on the sum lets the centre stray by 6 pixels.
    EXPECT_NEAR(inkLeft + inkRight, 2 * 180, 12) << "the letters stand in the middle of the box";
    // Comparing both ends catches a line that has the right length but starts at the box's left
    // edge.
    EXPECT_NEAR(lineLeft, inkLeft, 4);
    EXPECT_NEAR(lineRight, inkRight, 4);
}

}  // namespace
}  // namespace app_test
