#include "engine/ui/ScrollRect.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/InterfaceFixture.h"

#include <cmath>

namespace ui_test {
namespace {

using engine::RectTransform;
using engine::ScrollRect;
using engine::Vec2;

// A tray-like horizontal scroll view: 400 x 200 on screen at (100, 500), a masked viewport, and a
// content row hanging from the viewport's top-left corner.
class ScrollRectTest : public InterfaceTest {
protected:
    ScrollRectTest()
        : view(ImageBox(*canvasNode, "Scroll", Vec2(100, 500), Vec2(400, 200))),
          viewport(Box(view.node(), "Viewport", Vec2(0.0f), Vec2(0.0f))),
          content(Box(viewport.node(), "Content", Vec2(0.0f), Vec2(1000, 200))),
          scroll(view.node().AddComponent<ScrollRect>()) {
        viewport.SetAnchors(Vec2(0.0f), Vec2(1.0f));
        viewport.SetInsets({});
        viewport.node().AddComponent<engine::RectMask>();
        content.SetAnchors(Vec2(0, 1), Vec2(0, 1));
        content.SetPivot(Vec2(0, 1));
        content.SetAnchoredPosition(Vec2(0.0f));
        scroll.content = &content;
        scroll.viewport = &viewport;
        scroll.vertical = false;
    }
    float x() const { return content.anchoredPosition().x; }

    RectTransform& view;
    RectTransform& viewport;
    RectTransform& content;
    ScrollRect& scroll;
};

TEST_F(ScrollRectTest, NormalisedPositionReadsTheContentPlace) {
    struct Row {
        float width, x, read;
    };
    const Row rows[] = {
        {1000, 0, 0}, {1000, -600, 1}, {1000, -300, 0.5f}, {1000, 60, -0.1f},
        {300, 0, 0},  {300, -10, 1},   {300, 10, 0},       {400, -0.5f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "width " << row.width << " at " << row.x);
        content.SetSizeDelta(Vec2(row.width, 200));
        content.SetAnchoredPosition(Vec2(row.x, 0));
        EXPECT_NEAR(scroll.horizontalNormalizedPosition(), row.read, 1e-5f);
    }
}

TEST_F(ScrollRectTest, NormalisedPositionWritesMoveTheContent) {
    struct Row {
        float width, from, write, to;
    };
    const Row rows[] = {
        {1000, 0, 0.5f, -300},
        {1000, 0, 1, -600},
        {1000, 0, 1.2f, -720},            // past the end is allowed; the spring pulls it back later
        {1000, -300, 0.50001f, -300},     // a move of 0.006 is below the write threshold
        {1000, -300, 0.5002f, -300.12f},  // 0.12 is not
        {300, -10, 1, 0},                 // narrower content: any write lines its left edge up
        {300, 25, 0, 0},
    };
    for (const bool horizontal : {true, false}) {
        scroll.horizontal = horizontal;  // code can always place the content
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << "horizontal " << horizontal << ", width " << row.width << " write " << row.write);
            content.SetSizeDelta(Vec2(row.width, 200));
            content.SetAnchoredPosition(Vec2(row.from, 0));
            scroll.SetHorizontalNormalizedPosition(row.write);
            EXPECT_NEAR(x(), row.to, 1e-3f);
        }
    }
}

TEST_F(ScrollRectTest, DragMovesTheContentThenItCoastsAndSettles) {
    int changes = 0;
    scroll.onValueChanged.AddListener([&changes](Vec2) { ++changes; });
    world.Step();
    changes = 0;

    input().PressTouch(0, Vec2(450, 600));
    world.Step();
    for (int i = 1; i <= 10; ++i) {
        input().MoveTouch(0, Vec2(450.0f - 20.0f * static_cast<float>(i), 600));
        world.Step();
    }
    // The drag began after the first 20 px step (past the 10 px threshold) and follows from there.
    EXPECT_FLOAT_EQ(x(), -180);
    EXPECT_EQ(changes, 9);
    EXPECT_GT(-scroll.velocity().x, 500);

    input().ReleaseTouch(0, Vec2(250, 600));
    float previousX = x();
    float previousSpeed = std::abs(scroll.velocity().x);
    for (int i = 0; i < 10; ++i) {
        world.Step();
        EXPECT_LT(x(), previousX) << "coasting on, frame " << i;
        EXPECT_LT(std::abs(scroll.velocity().x), previousSpeed);
        previousX = x();
        previousSpeed = std::abs(scroll.velocity().x);
    }
    world.StepSeconds(5);
    EXPECT_EQ(scroll.velocity(), Vec2(0.0f));
    EXPECT_GE(x(), -600 - 0.5f);
    EXPECT_LE(x(), -180);
    changes = 0;
    world.Step(3);
    EXPECT_EQ(changes, 0) << "a resting scroll view reports nothing";
}

TEST_F(ScrollRectTest, ContentPulledPastTheEdgeStretchesAndSpringsBack) {
    Drag(Vec2(150, 600), Vec2(350, 600), 10, 0);
    // Pulled 180 px right past the left edge; the rubber band gives less than that.
    const float pulled = x();
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 180);
    world.StepSeconds(2);
    EXPECT_NEAR(x(), 0, 0.5f);
    EXPECT_EQ(scroll.velocity(), Vec2(0.0f));

    scroll.movementType = engine::ScrollMovement::Clamped;
    Drag(Vec2(150, 600), Vec2(350, 600), 10, 0);
    EXPECT_NEAR(x(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, DragThatStartsOnAButtonScrollsInsteadOfClicking) {
    engine::Button& button =
        ImageBox(content.node(), "Thumb", Vec2(220, 50), Vec2(100, 100)).node().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    Drag(Vec2(370, 600), Vec2(270, 600), 5);  // starts on the thumbnail at screen x 320..420
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isPressed());
    EXPECT_LT(x(), -70);

    world.StepSeconds(5);
    Tap(Vec2(370, 600));  // scrolled out of the viewport: nothing to press there now
    EXPECT_EQ(clicks, 0);
    scroll.SetHorizontalNormalizedPosition(0);
    Tap(Vec2(370, 600));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, SidewaysScrollingCanBeSwitchedDuringAPress) {
    scroll.horizontal = false;
    input().PressTouch(0, Vec2(450, 600));
    world.Step();
    for (int i = 1; i <= 4; ++i) {
        input().MoveTouch(0, Vec2(450.0f - 20.0f * static_cast<float>(i), 600));
        world.Step();
    }
    EXPECT_FLOAT_EQ(x(), 0) << "dragging does not move the content while sideways scrolling is off";

    // Switched on mid-drag: the content jumps to where the drag from its start would have put it.
    scroll.horizontal = true;
    input().MoveTouch(0, Vec2(350, 600));
    world.Step();
    EXPECT_FLOAT_EQ(x(), -(430 - 350));

    scroll.horizontal = false;
    input().MoveTouch(0, Vec2(300, 600));
    world.Step();
    EXPECT_FLOAT_EQ(x(), -80);
    input().ReleaseTouch(0, Vec2(300, 600));
    world.StepSeconds(1);
    EXPECT_FLOAT_EQ(x(), -80) << "no spring or coasting on a switched-off axis";
}

}  // namespace
}  // namespace ui_test
