/*
 * Shows a long list through a few row nodes. Fill does the main work: it turns row heights into
 * start positions, recycles shown rows that left the view, asks the provider for the missing ones,
 * measures them and places them. Changing the count, refreshing, scrolling to a row and the late
 * update all go through it. The provider calls back into NewRow, which reuses a pooled node or
 * builds one. Row templates have to be added before Init, because Init already fills the view.
 */
#include "engine/ui/ListView.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {

constexpr std::string_view UnknownRowTemplateLine = "ListView '{0}': no row template named '{1}'";
constexpr std::string_view NoScrollViewLine = "ListView '{0}': the node has no scroll view with a content";

namespace {
constexpr int MaxFillPasses = 8;  // measuring new rows can move the range; it settles in a few passes
}

ScrollRect* ListView::scroll() const { return node().GetComponent<ScrollRect>(); }

RectTransform* ListView::contentRect() const {
    ScrollRect* s = scroll();
    return s != nullptr ? s->content.Get() : nullptr;
}

void ListView::AddRowTemplate(std::string templateName, RowBuilder build) {
    if (Template* existing = FindTemplate(templateName)) {
        // A known name only gets the new builder; rows already built by the old one stay in the
        // pool and are reused.
        existing->build = std::move(build);
        return;
    }
    templates.push_back(Template{std::move(templateName), std::move(build), {}});
}

ListView::Template* ListView::FindTemplate(std::string_view templateName) {
    for (Template& t : templates)
        if (t.name == templateName) return &t;
    return nullptr;
}

void ListView::Init(int newCount, RowProvider rowProvider) {
    provider = std::move(rowProvider);
    RectTransform* content = contentRect();
    if (content == nullptr) {
        Log::Error(fmt::format(NoScrollViewLine, node().name));
        return;
    }
    // The content hangs from the viewport's top and is as wide as it.
    content->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    // With pivot and anchors at the top, the content's anchored y is the distance scrolled down,
    // which Fill reads as the view's top.
    content->SetPivot(Vec2(0.0f, 1.0f));
    content->SetSizeDelta(Vec2(0.0f, content->sizeDelta().y));
    content->SetAnchoredPosition(Vec2(0.0f));
    SetRowCount(newCount, true);
}

ListRow* ListView::NewRow(std::string_view templateName) {
    Template* t = FindTemplate(templateName);
    RectTransform* content = contentRect();
    if (t == nullptr || content == nullptr) {
        Log::Error(fmt::format(UnknownRowTemplateLine, node().name, templateName));
        return nullptr;
    }
    ListRow* row = nullptr;
    // Pool entries whose row no longer exists give null and are dropped until a live row turns up.
    while (!t->pool.empty() && row == nullptr) {
        row = t->pool.back().Get();
        t->pool.pop_back();
    }
    if (row != nullptr) {
        row->node().SetActive(true);
    } else {
        Node& fresh = content->node().CreateChild(t->name);
        RectTransform::Of(fresh);
        t->build(fresh);
        row = fresh.GetComponent<ListRow>();
        if (row == nullptr) row = &fresh.AddComponent<ListRow>();
        // Recycle finds the pool to return the row to by this name.
        row->fromTemplate = t->name;
    }
    handedOut.push_back(row);
    return row;
}

// The caller must also drop the row from shown, or one node would be both on display and free to
// hand out.
void ListView::Recycle(ListRow& row) {
    row.rowIndex = -1;
    row.node().SetActive(false);
    if (Template* t = FindTemplate(row.fromTemplate)) t->pool.emplace_back(&row);
}

ListRow* ListView::Provide(int index) {
    // Clearing first means rows taken by NewRow outside a provider call are not recycled here.
    handedOut.clear();
    ListRow* row = provider ? provider(*this, index) : nullptr;
    // Rows asked for but not used go straight back.
    for (ListRow* unused : handedOut)
        if (unused != row) Recycle(*unused);
    handedOut.clear();
    if (row != nullptr) row->rowIndex = index;
    return row;
}

void ListView::SetRowCount(int newCount, bool resetPosition) {
    count = std::max(0, newCount);
    // Rows that remain keep their measured heights; added ones start with the estimate. Going from
    // 3 to 5 rows appends two estimates.
    heights.resize(static_cast<std::size_t>(count), estimatedRowHeight);
    std::vector<Handle<ListRow>> kept;
    for (const Handle<ListRow>& handle : shown) {
        ListRow* row = handle.Get();
        if (row == nullptr) continue;
        if (row->rowIndex >= count)
            Recycle(*row);
        else
            kept.push_back(handle);
    }
    shown = std::move(kept);
    if (resetPosition) {
        if (RectTransform* content = contentRect())
            content->SetAnchoredPosition(Vec2(content->anchoredPosition().x, 0));
        if (ScrollRect* s = scroll()) s->StopMovement();
    }
    Fill();
}

void ListView::RefreshShownRows() {
    for (const Handle<ListRow>& handle : shown)
        if (ListRow* row = handle.Get()) Recycle(*row);
    shown.clear();
    Fill();
}

// Heights 100, 50 and 80 with spacing 10 give starts 0, 110 and 170, measured down from the
// content's top.
std::vector<float> ListView::Starts() const {
    std::vector<float> starts(heights.size());
    float y = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        starts[i] = y;
        y += heights[i] + spacing;
    }
    return starts;
}

// No spacing follows the last row: starts 0, 110, 170 and a last height of 80 make 250.
float ListView::TotalHeight(const std::vector<float>& starts) const {
    return starts.empty() ? 0.0f : starts.back() + heights.back();
}

void ListView::Place(ListRow& row, float top) const {
    RectTransform& rect = RectTransform::Of(row.node());
    const Vec2 low = rect.anchorMin();
    const Vec2 high = rect.anchorMax();
    rect.SetAnchors(Vec2(low.x, 1.0f), Vec2(high.x, 1.0f));
    // Read after the anchors change, since a row stretched vertically gets another height from it.
    const float height = rect.rect().height();
    // Content y points up, so positions are negative. A row with top 110, height 50 and pivot y
    // 0.5 gets -110 - 25 = -135.
    rect.SetAnchoredPosition(Vec2(rect.anchoredPosition().x, -top - (1 - rect.pivot().y) * height));
}

void ListView::Fill() {
    ScrollRect* s = scroll();
    RectTransform* content = contentRect();
    if (s == nullptr || content == nullptr) return;
    const float viewHeight = s->viewRect().rect().height();
    // A measured height shifts all later rows, so the range is worked out again. If a row
    // estimated at 100 measures 40, the rows below move up by 60 and another may come into view.
    for (int pass = 0; pass < MaxFillPasses; ++pass) {
        const std::vector<float> starts = Starts();
        const float total = TotalHeight(starts);
        if (content->sizeDelta().y != total) content->SetSizeDelta(Vec2(content->sizeDelta().x, total));
        const float top = content->anchoredPosition().y;
        const float bottom = top + viewHeight;
        auto inView = [&](int i) {
            const auto k = static_cast<std::size_t>(i);
            // A row that only touches an edge is out: with the view from 110 to 310, a row ending
            // at 110 or starting at 310 is not shown.
            return starts[k] < bottom && starts[k] + std::max(heights[k], 0.0f) > top;
        };

        std::vector<Handle<ListRow>> kept;
        for (const Handle<ListRow>& handle : shown) {
            ListRow* row = handle.Get();
            if (row == nullptr) continue;
            // The index is checked first because inView reads starts and heights without a range
            // check.
            if (row->rowIndex >= 0 && row->rowIndex < count && inView(row->rowIndex))
                kept.push_back(handle);
            else
                Recycle(*row);
        }
        shown = std::move(kept);

        bool measuredChange = false;
        for (int i = 0; i < count; ++i) {
            if (!inView(i)) {
                // While height plus spacing is not negative, starts never decrease, so no later
                // row can be in view.
                if (starts[static_cast<std::size_t>(i)] >= bottom) break;
                continue;
            }
            const bool present = std::any_of(shown.begin(), shown.end(), [i](const Handle<ListRow>& h) {
                return h.Get() != nullptr && h->rowIndex == i;
            });
            if (present) continue;
            // A position the provider leaves empty is not remembered, so it is asked for again on
            // the next pass or Fill.
            if (ListRow* row = Provide(i)) shown.emplace_back(row);
        }
        // New rows were appended behind the kept ones; ShownRows relies on index order.
        std::sort(shown.begin(), shown.end(),
                  [](const Handle<ListRow>& a, const Handle<ListRow>& b) { return a->rowIndex < b->rowIndex; });
        for (const Handle<ListRow>& handle : shown) {
            const auto k = static_cast<std::size_t>(handle->rowIndex);
            const float height = RectTransform::Of(handle->node()).rect().height();
            if (height != heights[k]) {
                heights[k] = height;
                measuredChange = true;
            }
        }
        // Rows are placed only when the starts match the measured heights; otherwise another pass
        // computes new starts.
        if (!measuredChange) {
            for (const Handle<ListRow>& handle : shown)
                Place(*handle, starts[static_cast<std::size_t>(handle->rowIndex)]);
            return;
        }
    }
    // The passes ran out with heights still changing: place the rows by the latest ones, and let
    // the next Fill correct the range and content height.
    const std::vector<float> starts = Starts();
    for (const Handle<ListRow>& handle : shown) Place(*handle, starts[static_cast<std::size_t>(handle->rowIndex)]);
}

void ListView::ScrollToRow(int index, float offset) {
    ScrollRect* s = scroll();
    RectTransform* content = contentRect();
    // An empty list must stop here, as clamping to 0..count - 1 needs at least one row.
    if (s == nullptr || content == nullptr || count == 0) return;
    index = std::clamp(index, 0, count - 1);
    s->StopMovement();
    const float viewHeight = s->viewRect().rect().height();
    // Rows measured on the way can change where the row starts; a few rounds settle it.
    for (int pass = 0; pass < MaxFillPasses; ++pass) {
        const std::vector<float> starts = Starts();
        const float furthest = std::max(0.0f, TotalHeight(starts) - viewHeight);
        // With a total of 250 and a view of 200 the furthest position is 50, so a row starting at
        // 170 with offset 20 asks for 150 but ends at 50.
        const float target = std::clamp(starts[static_cast<std::size_t>(index)] - offset, 0.0f, furthest);
        // The first pass always fills, even when already at the target, because measuring may move
        // it.
        if (pass > 0 && content->anchoredPosition().y == target) return;
        content->SetAnchoredPosition(Vec2(content->anchoredPosition().x, target));
        Fill();
    }
}

std::vector<ShownRow> ListView::ShownRows() const {
    std::vector<ShownRow> rows;
    ScrollRect* s = scroll();
    if (s == nullptr) return rows;
    const Node& view = s->viewRect().node();
    for (const Handle<ListRow>& handle : shown) {
        ListRow* row = handle.Get();
        if (row == nullptr) continue;
        const RectTransform& rect = RectTransform::Of(row->node());
        // Corner 1 is the top left one.
        const Vec3 corner = view.InverseTransformPoint(rect.GetWorldCorners()[1]);
        const auto k = static_cast<std::size_t>(row->rowIndex);
        rows.push_back(ShownRow{row, row->rowIndex, heights[k] + spacing, Vec2(corner)});
    }
    return rows;
}

void ListView::OnLateUpdate() { Fill(); }

}  // namespace engine
