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
    const engine::Rgba8 navy{37, 50, 74, 255};

    engine::Node& canvasNode = engine::Node::Create("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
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
        const app::TextLayout layout =
            text.Layout(row.text, app::TextStyle{row.family, Size, app::TextAlign::Left, static_cast<float>(BoxWidth)});
        ASSERT_FALSE(layout.quads.empty());
        int fromFace = 0;
        for (const app::GlyphQuad& quad : layout.quads)
            if (text.fonts().face(quad.face).source().path.stem() == row.face) ++fromFace;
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
                if (want > 0.5f || got > 0.5f) ++inked;
                if (std::abs(want - got) > 0.35f) ++differing;
            }
        }
        EXPECT_GT(inked, 400) << "the line has ink";
        EXPECT_LT(differing, inked / 20) << "the picture matches its shaped glyphs";
    }
}

}  // namespace
}  // namespace app_test
