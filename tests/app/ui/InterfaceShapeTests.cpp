/*
 * Draws a card over a near-white sheet at three shrinking sizes and scans the screen for pixels
 * that differ from the paper. Each differing pixel is measured from the card's edge, and one
 * beyond the size's allowed reach fails the test. The same nodes serve all sizes; only the card's
 * size changes between draws.
 */
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/window/GlTestWorld.h"

#include <string>

namespace app_test {
namespace {

using engine::Vec2;

class InterfaceShapeTest : public GlTest {};

// A card shrinking to nothing, as a placed part's card does, must not leave a blot: at every size
// the card's shadow stays within a few pixels of the card.
TEST_F(InterfaceShapeTest, AShrinkingCardTakesItsShadowAlong) {
    engine::Node& canvasNode = engine::Node::Create("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
    engine::Node& sheet = canvasNode.CreateChild("Sheet");
    // Anchors at opposite corners with no size delta stretch the sheet over the whole canvas.
    engine::RectTransform::Of(sheet).SetAnchors(Vec2(0), Vec2(1));
    engine::RectTransform::Of(sheet).SetSizeDelta(Vec2(0));
    sheet.AddComponent<engine::Image>().color = engine::Color(0.98f, 0.98f, 0.98f, 1);
    engine::Node& card = canvasNode.CreateChild("Card");
    engine::RectTransform& rect = engine::RectTransform::Of(card);
    rect.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect.SetAnchoredPosition(Vec2(0));
    auto& image = card.AddComponent<engine::Image>();
    image.sprite = "card";

    struct Row {
        Vec2 size;
        int reach;  // pixels past the card's edge the drawing may go
    };
    bool first = true;
    for (const Row& row : {Row{{160, 200}, 40}, Row{{12, 16}, 3}, Row{{4, 6}, 3}}) {
        SCOPED_TRACE(testing::Message() << row.size.x << "x" << row.size.y);
        rect.SetSizeDelta(row.size);
        Draw(2);
        const engine::Bitmap screen = Screen();
        // The paper's colour is read from a corner, away from the centred card, so the comparison
        // does not depend on how 0.98 is rounded.
        const engine::Rgba8 paper = PixelAt(screen, {4, 4});
        const Vec2 centre(Width / 2.0f, Height / 2.0f);
        int marked = 0, far = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                if (Distance(PixelAt(screen, p), paper) <= 8) continue;
                ++marked;
                // Taking the absolute value folds the four sides into one. For the 12 by 16 card
                // with reach 3, a pixel may lie up to 9 across and 11 down from the centre.
                const Vec2 out = glm::abs(p - centre) - 0.5f * row.size;
                if (out.x > static_cast<float>(row.reach) || out.y > static_cast<float>(row.reach)) ++far;
            }
        // Only the large card has to leave a mark; the tiny ones may fade out entirely.
        if (first) {
            EXPECT_GT(marked, 0) << "the card's shadow shows on the paper";
        }
        first = false;
        EXPECT_EQ(far, 0) << "nothing drawn far from the card";
    }
}

}  // namespace
}  // namespace app_test
