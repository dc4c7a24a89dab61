#include "engine/ui/HorizontalRow.h"

#include "tests/engine/ui/InterfaceFixture.h"

#include <vector>

namespace ui_test {
namespace {

using engine::HorizontalRow;
using engine::RectTransform;
using engine::Vec2;

class HorizontalRowTest : public InterfaceTest {
protected:
    HorizontalRowTest()
        : rowRect(Box(*canvasNode, "Row", Vec2(0, 500), Vec2(10, 300))),
          row(rowRect.node().AddComponent<HorizontalRow>()) {
        rowRect.SetAnchors(Vec2(0, 0), Vec2(0, 0));
        rowRect.SetPivot(Vec2(0, 1));
        rowRect.SetAnchoredPosition(Vec2(0, 800));  // top-left corner at screen (0, 800)
    }
    RectTransform& Child(float width, float height = 100) {
        RectTransform& child = Box(rowRect.node(), "Child", Vec2(0.0f), Vec2(width, height));
        child.SetPivot(Vec2(0.5f));
        return child;
    }

    RectTransform& rowRect;
    HorizontalRow& row;
};

TEST_F(HorizontalRowTest, TenThumbnailsSitSideBySide) {
    std::vector<RectTransform*> children;
    for (int i = 0; i < 10; ++i) children.push_back(&Child(200));
    world.Step();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(children[static_cast<std::size_t>(i)]->anchoredPosition().x,
                        200.0f * static_cast<float>(i) + 100);
    }
    // The tray's normalised position of the third thumbnail.
    const float position =
        (children[2]->anchoredPosition().x - children[2]->sizeDelta().x / 2) / children[9]->anchoredPosition().x;
    EXPECT_NEAR(position, 0.2105f, 1e-4f);
    EXPECT_FLOAT_EQ(rowRect.rect().width(), 2000);
}

TEST_F(HorizontalRowTest, InactiveChildrenTakeNoSpaceAndKeepTheirPlace) {
    row.padding = {.left = 10, .right = 30, .top = 5, .bottom = 0};
    row.spacing = 4;
    RectTransform& a = Child(100);
    RectTransform& b = Child(50);
    RectTransform& c = Child(80, 40);
    world.Step();
    EXPECT_FLOAT_EQ(c.anchoredPosition().x, 10 + 100 + 4 + 50 + 4 + 40);
    const Vec2 staleB = b.anchoredPosition();

    b.node().SetActive(false);
    world.Step();
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, 10 + 50);
    EXPECT_FLOAT_EQ(c.anchoredPosition().x, 10 + 100 + 4 + 40);
    EXPECT_EQ(b.anchoredPosition(), staleB);
    EXPECT_FLOAT_EQ(rowRect.rect().width(), 10 + 100 + 4 + 80 + 30);
    // Children hang from the top, below the padding: c's top edge is 5 below the row's top.
    EXPECT_FLOAT_EQ(c.GetWorldCorners()[1].y, 800 - 5);
    EXPECT_FLOAT_EQ(c.GetWorldCorners()[1].x, 10 + 100 + 4);
}

TEST_F(HorizontalRowTest, LayoutHappensInTheLayoutPassUnlessRebuiltByHand) {
    RectTransform& a = Child(100);
    RectTransform& b = Child(100);
    world.Step();
    a.SetSizeDelta(Vec2(300, 100));
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 150) << "read before the layout pass: last frame's place";
    row.Rebuild();
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 350);

    // A thumbnail shrunk to nothing closes its gap at the next layout pass.
    a.SetSizeDelta(Vec2(0.0f));
    world.Step();
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(rowRect.rect().width(), 100);
}

// The layout pass leaves a row alone in frames where nothing changed, so everything that can
// change its children must still bring it back: reordering, a move behind its back, a child freed.
TEST_F(HorizontalRowTest, ARowIsLaidOutAgainWhateverChangedItsChildren) {
    RectTransform& a = Child(100);
    RectTransform& b = Child(50);
    world.Step();
    EXPECT_FALSE(row.NeedsRebuild()) << "nothing changed since the layout pass";

    b.node().SetSiblingIndex(0);
    world.Step();
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 25);
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, 50 + 50);

    a.node().localPosition = engine::Vec3(999, 0, 0);
    world.Step();
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, 100) << "put back in its place";

    b.node().Destroy();
    world.Step();  // freed at the end of this frame
    world.Step();
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(rowRect.rect().width(), 100);
}

TEST_F(HorizontalRowTest, ChildAlignmentPlacesChildrenInARowWiderThanThem) {
    struct Row {
        engine::RowAlignment alignment;
        float left, top;  // expected top-left corner of the single child, row-relative
    };
    const Row rows[] = {
        {engine::RowAlignment::UpperLeft, 0, 0},
        {engine::RowAlignment::MiddleCenter, 150, 100},
        {engine::RowAlignment::LowerRight, 300, 200},
    };
    row.fitWidth = false;
    rowRect.SetSizeDelta(Vec2(400, 300));
    RectTransform& only = Child(100, 100);
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.alignment));
        row.childAlignment = r.alignment;
        world.Step();
        EXPECT_FLOAT_EQ(only.GetWorldCorners()[1].x, r.left);
        EXPECT_FLOAT_EQ(only.GetWorldCorners()[1].y, 800 - r.top);
    }
}

}  // namespace
}  // namespace ui_test
