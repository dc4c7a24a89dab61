/*
 * Checks that the different ways of describing a UI rectangle agree: anchored position with size
 * delta, corner offsets, edge insets, the node's own position and the corners on screen. Most
 * tests place a child under one 400 x 300 parent, change it through one description and read the
 * result through others. They also cover what follows from a parent's resize, a direct move of the
 * node, a change of parent, and rotation or scale. Most reads come straight after the writes, with
 * no frame in between, so values must be up to date on demand.
 */
#include "engine/ui/RectTransform.h"

#include "tests/engine/ui/InterfaceFixture.h"

#include <glm/gtx/string_cast.hpp>

namespace ui_test {
namespace {

using engine::Insets;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

// Compares within 0.001 on each axis and prints the whole vector on failure, so one bad axis can
// be seen next to the other.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " " << glm::to_string(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " " << glm::to_string(actual);
}

class RectTransformTest : public InterfaceTest {
protected:
    // A 400 x 300 parent whose lower-left corner is at screen (100, 100), pivot in its middle.
    RectTransformTest() : parent(Box(*canvasNode, "Parent", Vec2(100, 100), Vec2(400, 300))) {
        // Box leaves the pivot at the lower left. With the pivot in the middle, the position must
        // be 100 + 400 / 2 = 300 and 100 + 300 / 2 = 250 to keep the same place on screen.
        parent.SetPivot(Vec2(0.5f));
        parent.SetAnchoredPosition(Vec2(300, 250));
    }
    RectTransform& parent;
};

TEST_F(RectTransformTest, OffsetsInsetsAndPlacementAgreeForStretchedAndPointAnchors) {
    struct Row {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, size;
        Vec2 offsetMin, offsetMax;
        Insets insets;
        Vec2 ownSize;
        Vec2 lowerLeftOnScreen;
    };
    // clang-format off
    const Row rows[] = {
        // name                                 anchorMin   anchorMax     pivot         anchored    size
        //                                      offsetMin   offsetMax     insets l r b t              own size    lower left
        {"stretched, flush",                     {0, 0},     {1, 1},       {0.5f, 0.5f}, {0, 0},     {0, 0},
                                                 {0, 0},     {0, 0},       {0, 0, 0, 0},              {400, 300}, {100, 100}},
        {"stretched, inset",                     {0, 0},     {1, 1},       {0.5f, 0.5f}, {-5, -5},   {-30, -70},
                                                 {10, 30},   {-20, -40},   {10, 20, 30, 40},          {370, 230}, {110, 130}},
        {"stretched page two widths to the right", {0, 0},   {1, 1},       {0.5f, 0.5f}, {2160, 0},  {0, 0},
                                                 {2160, 0},  {2160, 0},    {2160, -2160, 0, 0},       {400, 300}, {2260, 100}},
        {"centred point",                        {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20},  {100, 50},
                                                 {-40, -5},  {60, 45},     {-40, -60, -5, -45},       {100, 50},  {260, 245}},
        {"top-left point",                       {0, 1},     {0, 1},       {0, 1},       {5, -5},    {50, 50},
                                                 {5, -55},   {55, -5},     {5, -55, -55, 5},          {50, 50},   {105, 345}},
        {"stretched across, pinned to the bottom", {0, 0},   {1, 0},       {0.5f, 0},    {0, 8},     {-20, 60},
                                                 {10, 8},    {-10, 68},    {10, 10, 8, -68},          {380, 60},  {110, 108}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set through anchored position and size delta, read everything else.
        RectTransform& a = Box(parent.node(), "A", Vec2(0.0f), Vec2(0.0f));
        a.SetAnchors(row.anchorMin, row.anchorMax);
        a.SetPivot(row.pivot);
        a.SetSizeDelta(row.size);
        a.SetAnchoredPosition(row.anchored);
        // The offsets are the rectangle's corners measured from the anchors. In the inset row, x
        // gives -5 - 0.5 * -30 = 10 for the minimum and -5 + 0.5 * -30 = -20 for the maximum.
        ExpectNear(a.offsetMin(), row.offsetMin, "offsetMin");
        ExpectNear(a.offsetMax(), row.offsetMax, "offsetMax");
        // Insets count inwards from each anchor edge, so right and top are the maximum offset
        // negated: -20 and -40 become 20 and 40.
        EXPECT_EQ(a.insets(), row.insets);
        // Size delta is added to the span between the anchors: 400 - 30 = 370 wide and 300 - 70 =
        // 230 high.
        ExpectNear(a.rect().size(), row.ownSize, "size");
        ExpectNear(Vec2(a.GetWorldCorners()[0]), row.lowerLeftOnScreen, "lower left");

        // Set through the insets, get the same anchored position and size delta back.
        RectTransform& b = Box(parent.node(), "B", Vec2(123, 45), Vec2(67, 89));
        // B starts with an unrelated position and size, so SetInsets has to replace both for the
        // checks below to hold.
        b.SetAnchors(row.anchorMin, row.anchorMax);
        b.SetPivot(row.pivot);
        b.SetInsets(row.insets);
        ExpectNear(b.anchoredPosition(), row.anchored, "anchoredPosition");
        ExpectNear(b.sizeDelta(), row.size, "sizeDelta");
        ExpectNear(Vec2(b.node().localPosition), Vec2(a.node().localPosition), "node position");
        a.node().Destroy();
        b.node().Destroy();
        // Destroyed nodes are freed at the end of a frame, so the step clears this pair before the
        // next row adds its own.
        world.Step();
    }
}

TEST_F(RectTransformTest, SettingOneOffsetKeepsTheOther) {
    RectTransform& child = Box(parent.node(), "Child", Vec2(20, 30), Vec2(100, 40));
    // With a pivot inside the rectangle, moving one offset changes both the size and the anchored
    // position, so an error in either would shift the offset that should stay.
    child.SetPivot(Vec2(0.25f, 0.75f));
    const Vec2 keptMax = child.offsetMax();
    child.SetOffsetMin(Vec2(-10, 5));
    ExpectNear(child.offsetMin(), Vec2(-10, 5), "offsetMin");
    ExpectNear(child.offsetMax(), keptMax, "offsetMax kept");
    const Vec2 keptMin = child.offsetMin();
    child.SetOffsetMax(Vec2(300, 200));
    ExpectNear(child.offsetMax(), Vec2(300, 200), "offsetMax");
    ExpectNear(child.offsetMin(), keptMin, "offsetMin kept");
    // The size is the distance between the two offsets, as both anchors are one point: 300 - (-10)
    // = 310 and 200 - 5 = 195.
    ExpectNear(child.rect().size(), Vec2(310, 195), "size");
}

TEST_F(RectTransformTest, ParentResizeMovesAnchoredChildrenAndStretchesStretchedOnes) {
    RectTransform& pinned = Box(parent.node(), "TopRight", Vec2(0.0f), Vec2(20, 20));
    pinned.SetAnchors(Vec2(1.0f), Vec2(1.0f));
    pinned.SetPivot(Vec2(1.0f));
    pinned.SetAnchoredPosition(Vec2(-5, -5));
    RectTransform& fill = Box(parent.node(), "Fill", Vec2(0.0f), Vec2(0.0f));
    fill.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    fill.SetSizeDelta(Vec2(0.0f));
    fill.SetAnchoredPosition(Vec2(0.0f));
    RectTransform& inner = Box(fill.node(), "Inner", Vec2(0.0f), Vec2(10, 10));
    // Pinned to the fill's lower-right corner, so its place is right only if the resize passes
    // through the fill first.
    inner.SetAnchors(Vec2(1.0f, 0.0f), Vec2(1.0f, 0.0f));

    parent.SetSizeDelta(Vec2(600, 500));  // grows about its middle: lower left goes to (0, 0)

    ExpectNear(pinned.anchoredPosition(), Vec2(-5, -5), "anchored position kept");
    // Corner 2 is the top right. The parent's is now at (600, 500), and the anchored position
    // takes 5 off each axis.
    ExpectNear(Vec2(pinned.GetWorldCorners()[2]), Vec2(595, 495), "pinned top right");
    ExpectNear(fill.rect().size(), Vec2(600, 500), "fill size");
    ExpectNear(Vec2(inner.GetWorldCorners()[0]), Vec2(600, 0), "grandchild follows the fill's right edge");
}

TEST_F(RectTransformTest, MovingTheNodeDirectlyBecomesAnAnchoredPositionChange) {
    RectTransform& child = Box(parent.node(), "Child", Vec2(20, 30), Vec2(100, 40));
    const Vec2 before = child.anchoredPosition();
    // Writes the node's field directly, without a RectTransform setter, so the next read has to
    // notice the change itself.
    child.node().localPosition.x += 30;
    ExpectNear(child.anchoredPosition(), before + Vec2(30, 0), "after a local move");

    // The child's pivot is its lower-left corner, so the node's position and corner 0 are the same
    // point.
    child.node().SetPosition(Vec3(400, 450, 0));
    ExpectNear(Vec2(child.GetWorldCorners()[0]), Vec2(400, 450), "world move kept");

    // Re-parenting with the world placement kept: same place on screen, new anchored position.
    RectTransform& other = Box(*canvasNode, "Other", Vec2(300, 300), Vec2(200, 200));
    child.node().SetParent(&other.node(), true);
    ExpectNear(Vec2(child.GetWorldCorners()[0]), Vec2(400, 450), "world placement after re-parenting");
    // The new parent's lower-left corner is at (300, 300), and (400, 450) less that is (100, 150).
    ExpectNear(child.anchoredPosition(), Vec2(100, 150), "anchored position in the new parent");
    // A layout pass that still used the old anchored position would move the child here.
    world.Step();
    ExpectNear(Vec2(child.GetWorldCorners()[0]), Vec2(400, 450), "after the layout pass");
}

TEST_F(RectTransformTest, ScreenPointsConvertThroughRotationAndScale) {
    RectTransform& child = Box(parent.node(), "Child", Vec2(0.0f), Vec2(100, 50));
    child.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    child.SetPivot(Vec2(0.5f));
    child.SetAnchoredPosition(Vec2(0.0f));  // centred at screen (300, 250)
    child.node().SetLocalEulerAngles(Vec3(0, 0, 90));
    child.node().localScale = Vec3(2, 2, 1);
    // Turned a quarter and doubled: 100 wide on screen, 200 tall.
    EXPECT_TRUE(child.ContainsScreenPoint(Vec2(300, 340)));
    // The child covers x 250 to 350 and y 150 to 350, so this point is 10 px outside and the one
    // above 10 px inside. Without the rotation both answers would flip.
    EXPECT_FALSE(child.ContainsScreenPoint(Vec2(360, 250)));
    // The two coordinates differ in size and sign, so a swapped axis or a lost sign would show in
    // the round trip.
    const std::optional<Vec2> local = child.ScreenToLocal(child.LocalToScreen(Vec2(12, -7)));
    ASSERT_TRUE(local.has_value());
    ExpectNear(*local, Vec2(12, -7), "round trip");
    // Zero scale flattens the rectangle to a point, which leaves no way back from screen to local
    // space, so the result must be empty.
    child.node().localScale = Vec3(0, 0, 1);
    EXPECT_FALSE(child.ScreenToLocal(Vec2(300, 250)).has_value());
}

}  // namespace
}  // namespace ui_test
