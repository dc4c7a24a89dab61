/*
 * Exercises a scrolling list that creates nodes only for the rows in view and reuses them as it
 * moves. The fixture builds a view, a masked viewport and a content box, then registers two row
 * templates of different heights. Start hands the list a provider callback that picks a template
 * by index and tags the row. Counters for built nodes, provider calls and one-time set-ups let the
 * tests tell reuse from rebuilding, while the shown rows and active nodes show what is on display.
 */
#include "engine/ui/ListView.h"

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/InterfaceFixture.h"

#include <set>
#include <vector>

namespace ui_test {
namespace {

using engine::ListRow;
using engine::ListView;
using engine::Node;
using engine::RectTransform;
using engine::ShownRow;
using engine::Vec2;

constexpr float HeaderHeight = 60;
constexpr float RowHeight = 100;

// A 400 x 500 vertical list at screen (100, 100): every fifth row is a header.
class ListViewTest : public InterfaceTest {
protected:
    ListViewTest()
        : view(ImageBox(*canvasNode, "List", Vec2(100, 100), Vec2(400, 500))),
          viewport(Box(view.node(), "Viewport", Vec2(0.0f), Vec2(0.0f))),
          content(Box(viewport.node(), "Content", Vec2(0.0f), Vec2(0.0f))),
          scroll(view.node().AddComponent<engine::ScrollRect>()),
          list(view.node().AddComponent<ListView>()) {
        // Full-stretch anchors with empty insets make the viewport follow the 400 x 500 view,
        // replacing the zero size given to Box.
        viewport.SetAnchors(Vec2(0.0f), Vec2(1.0f));
        viewport.SetInsets({});
        viewport.node().AddComponent<engine::RectMask>();
        scroll.content = &content;
        scroll.viewport = &viewport;
        scroll.horizontal = false;
        list.AddRowTemplate("Tile", [this](Node& row) { Build(row, HeaderHeight); });
        list.AddRowTemplate("Main Item", [this](Node& row) { Build(row, RowHeight); });
    }

    void Build(Node& row, float height) {
        ++built;
        RectTransform& rect = RectTransform::Of(row);
        // Rows hang from the content's top-left corner but pivot at their centre, so x = 200 puts
        // the left edge of a 400-wide row at 0.
        rect.SetAnchors(Vec2(0, 1), Vec2(0, 1));
        rect.SetPivot(Vec2(0.5f));
        rect.SetSizeDelta(Vec2(400, height));
        rect.SetAnchoredPosition(Vec2(200, 0));
        row.AddComponent<engine::Image>();
    }

    void Start(int count) {
        list.Init(count, [this](ListView& l, int index) -> ListRow* {
            ++provided;
            ListRow* row = l.NewRow(index % 5 == 0 ? "Tile" : "Main Item");
            if (row == nullptr) return nullptr;
            // The flag stays set on a reused row, so setUps counts nodes while provided counts
            // requests.
            if (!row->isInitHandlerCalled) {
                row->isInitHandlerCalled = true;
                ++setUps;
            }
            // Tags the row with its group and its place in it: index 7 gives 1 and 2. Reused rows
            // carry old values, so both are written on each request.
            row->userInt1 = index / 5;
            row->userInt2 = index % 5;
            return row;
        });
    }

    std::vector<int> ShownIndices() const {
        std::vector<int> indices;
        for (const ShownRow& r : list.ShownRows()) indices.push_back(r.index);
        return indices;
    }
    int ActiveRowNodes() const {
        int active = 0;
        // Counts active children only, because recycled rows can stay under the content as
        // inactive nodes.
        for (std::size_t i = 0; i < content.node().childCount(); ++i) active += content.node().GetChild(i).activeSelf();
        return active;
    }

    // Members initialise in declaration order, and the viewport is created under the view and the
    // content under the viewport, so this order must stay.
    RectTransform& view;
    RectTransform& viewport;
    RectTransform& content;
    engine::ScrollRect& scroll;
    ListView& list;
    int built = 0, provided = 0, setUps = 0;
};

TEST_F(ListViewTest, ShowsOnlyTheRowsInViewWithTheirSizesAndCorners) {
    list.spacing = 10;
    Start(100);
    // Header 0..60, rows at 70, 180, 290, 400; the header at 510 is below the 500-high view.
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    const std::vector<ShownRow> rows = list.ShownRows();
    float top = 500;  // the viewport's top in its own space
    for (const ShownRow& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(r.row->templateName(), r.index == 0 ? "Tile" : "Main Item");
        // A reported size includes the spacing: 70 for the header and 110 for a row, so the tops
        // run 500, 430, 320, 210, 100.
        EXPECT_FLOAT_EQ(r.size, (r.index == 0 ? HeaderHeight : RowHeight) + 10);
        EXPECT_NEAR(r.topLeft.x, 0, 1e-3f);
        EXPECT_NEAR(r.topLeft.y, top, 1e-3f);
        EXPECT_EQ(r.row->userInt2, r.index % 5);
        top -= r.size;
    }
    EXPECT_EQ(ActiveRowNodes(), 5);
    // Only the first header has been seen; the other rows count at the estimated 100 so far.
    EXPECT_FLOAT_EQ(content.sizeDelta().y, 60 + 99 * 100 + 99 * 10);
}

TEST_F(ListViewTest, RowsAreRecycledAsTheListScrolls) {
    Start(100);
    const int firstBuilt = built;
    std::set<int> seen;
    for (int target = 0; target < 100; target += 7) {
        SCOPED_TRACE(target);
        list.ScrollToRow(target);
        const std::vector<int> shown = ShownIndices();
        ASSERT_FALSE(shown.empty());
        // Targets go up in sevens, so 91 is the last one checked here. Rows 98 and 99 fill only
        // 200 of the 500-high view, so 98 cannot reach the top.
        if (target <= 92) {
            EXPECT_EQ(shown.front(), target);
        }
        for (int i : shown) seen.insert(i);
        EXPECT_EQ(ActiveRowNodes(), static_cast<int>(shown.size()));
        EXPECT_LE(static_cast<int>(content.node().childCount()), 16);
        for (const ShownRow& r : list.ShownRows()) EXPECT_EQ(r.row->userInt1, r.index / 5);
    }
    EXPECT_GT(seen.size(), 80u);
    EXPECT_LE(built, 16) << "nodes are reused, not rebuilt";
    EXPECT_EQ(setUps, built) << "one-time set-up once per node";
    EXPECT_GT(built, firstBuilt);

    // Dragging the list up brings later rows in and reuses the nodes of rows that left.
    list.ScrollToRow(0);
    const int before = built;
    // The finger path stays within the list's screen area, y 100 to 600.
    Drag(Vec2(300, 150), Vec2(300, 550), 10);
    world.StepSeconds(1);
    EXPECT_GT(ShownIndices().front(), 0);
    EXPECT_LE(built, before + 2);
}

TEST_F(ListViewTest, ScrollToRowPutsTheRowAtTheTopWithAnOffset) {
    Start(100);
    list.ScrollToRow(42, 30);
    bool found = false;
    for (const ShownRow& r : list.ShownRows()) {
        if (r.index != 42) continue;
        found = true;
        EXPECT_NEAR(r.topLeft.y, 500 - 30, 1e-3f);
    }
    EXPECT_TRUE(found);

    // The last rows cannot come to the top: the list stops with its end at the viewport's bottom.
    list.ScrollToRow(99);
    const std::vector<ShownRow> rows = list.ShownRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().index, 99);
    // Row 99 is not a header, so taking 100 from its top gives its bottom edge, which must sit at
    // the viewport's bottom.
    EXPECT_NEAR(rows.back().topLeft.y - RowHeight, 0, 1e-3f);
}

TEST_F(ListViewTest, ChangingTheRowCountAndRefreshing) {
    Start(100);
    list.ScrollToRow(20);
    // Three rows are 60 + 2 * 100 = 260 high and fit the view whole, so the earlier scroll to row
    // 20 must not survive.
    list.SetRowCount(3, true);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(content.sizeDelta().y, HeaderHeight + 2 * RowHeight);
    EXPECT_EQ(ActiveRowNodes(), 3);

    const int asked = provided;
    list.RefreshShownRows();
    EXPECT_EQ(provided, asked + 3);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2}));

    list.SetRowCount(0);
    EXPECT_TRUE(list.ShownRows().empty());
    EXPECT_EQ(ActiveRowNodes(), 0);
}

}  // namespace
}  // namespace ui_test
