/*
 * Places the active children of a row side by side from their sizes, spacing and padding. Rebuild
 * measures the preferred width, fits the row to it if asked, positions the children and then
 * records the state it worked from. NeedsRebuild compares that record with the current state, so
 * an unchanged row can be skipped.
 */
#include "engine/ui/HorizontalRow.h"

#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Fractions of the spare room placed before the children, on x and on y (from the top).
Vec2 AlignmentOf(RowAlignment alignment) {
    // The values form a grid of three columns: 5 gives column 2 and row 1, so fractions 1 and 0.5.
    const int value = static_cast<int>(alignment);
    return Vec2(static_cast<float>(value % 3) * 0.5f, static_cast<float>(value / 3) * 0.5f);
}

template <class F>
void ForEachLaidOutChild(const Node& row, F&& f) {
    for (std::size_t i = 0; i < row.childCount(); ++i) {
        Node& child = row.GetChild(i);
        if (!child.activeSelf()) continue;
        if (RectTransform* rect = RectTransform::Find(child)) f(*rect);
    }
}

}  // namespace

void HorizontalRow::OnEnable() {
    // Without a record NeedsRebuild returns true, so the row is laid out afresh after each enable.
    laidOut.reset();
    Engine::Current().ui().AddRow(*this);
}
void HorizontalRow::OnDisable() { Engine::Current().ui().RemoveRow(*this); }

float HorizontalRow::PreferredWidth() const {
    float width = padding.left + padding.right;
    int count = 0;
    ForEachLaidOutChild(node(), [&](RectTransform& child) {
        width += child.sizeDelta().x;
        ++count;
    });
    // Three children of 100 with spacing 10 and padding 5 on both sides need 330.
    if (count > 1) width += spacing * static_cast<float>(count - 1);
    return width;
}

void HorizontalRow::Rebuild() {
    RectTransform& self = RectTransform::Of(node());
    const float needed = PreferredWidth();
    if (fitWidth && self.rect().width() != needed) self.SetSizeWithCurrentAnchors(Axis::Horizontal, needed);

    // Read after the fit above, so the children are placed in the new width.
    const Rect area = self.rect();
    const Vec2 align = AlignmentOf(childAlignment);
    const float innerHeight = area.height() - padding.top - padding.bottom;
    // In a 400 wide row that needs 330 with left padding 5, centring starts at 5 + 35 = 40. If the
    // row is too narrow the spare room is negative and centred children overflow on both sides.
    float x = padding.left + (area.width() - needed) * align.x;
    ForEachLaidOutChild(node(), [&](RectTransform& child) {
        const Vec2 size = child.sizeDelta();
        const Vec2 pivot = child.pivot();
        const float top =
            padding.top + (innerHeight - size.y) * align.y;  // distance of the child's top below the row's
        child.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        // Anchored to the row's top left corner with y pointing up, hence the minus signs. The
        // position is that of the pivot: a child 100 wide with pivot 0.5 starting at 40 is set at
        // 90.
        child.SetAnchoredPosition(Vec2(x + pivot.x * size.x, -top - (1 - pivot.y) * size.y));
        x += size.x + spacing;
    });
    // The change counters are read last, so that changes made by this pass do not themselves call
    // for another rebuild.
    laidOut = LaidOut{HierarchyChanges(), RectChanges(), padding, spacing, childAlignment, fitWidth};
}

bool HorizontalRow::NeedsRebuild() const {
    if (!laidOut) return true;
    return laidOut->hierarchy != HierarchyChanges() || laidOut->rects != RectChanges() ||
           !(laidOut->padding == padding) || laidOut->spacing != spacing || laidOut->childAlignment != childAlignment ||
           laidOut->fitWidth != fitWidth;
}

}  // namespace engine
