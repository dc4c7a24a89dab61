/*
 * Builds and runs a paged row of offer cards. BuildItemStore makes the frame, pager, arrows and
 * dots and wires them to the store, and OnStart then subscribes to page changes and lays the pages
 * out. LayOutPages turns the card count and width into spacing and page positions, and
 * OnLateUpdate repeats it when the number of active cards changes.
 */
#include "game/ui/ItemStore.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ShopPanel.h"
#include "game/services/PanelKit.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/SwipeControl.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

using namespace panels;

constexpr float DotSize = 18;
constexpr float DotGap = 14;
constexpr float ArrowSize = 64;
const engine::Color DotOff{0.145f, 0.196f, 0.290f, 0.25f};

int ActiveChildren(const engine::Node& node) {
    int count = 0;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (node.GetChild(i).activeSelf()) ++count;
    return count;
}

engine::Button& Arrow(engine::Node& area, std::string_view name, const std::string& text, float side) {
    engine::Button& button = LabelButton(area, std::string(name), text, Paper, Ink);
    Place(button.node(), {side, 0.5f}, {side, 0.5f}, {side, 0.5f}, {0, 0}, {ArrowSize, ArrowSize});
    button.node().AddComponent<ButtonAnimation>();
    return button;
}

}  // namespace

int ItemStore::PageCount() const {
    const engine::HorizontalRow* cards = row.Get();
    if (cards == nullptr) return 0;
    // Rounds up: 7 cards give (7 + 2) / 3 = 3 pages, 6 give 2 and none gives 0.
    return (ActiveChildren(cards->node()) + OffersPerPage - 1) / OffersPerPage;
}

void ItemStore::OnStart() {
    if (SwipeControl* control = pager.Get())
        control->onPageSelected.AddListener([self = engine::Handle<ItemStore>(this)](int page) {
            // The handle covers a pager that calls back after the store is gone.
            if (ItemStore* store = self.Get()) store->ShowDot(page);
        });
    LayOutPages();
}

void ItemStore::OnLateUpdate() {
    // A retired offer (the combo pack, once bought) leaves the row: the pages close up.
    const engine::HorizontalRow* cards = row.Get();
    // shownCards starts at -1, which no count equals, so a layout that gave up for want of a pager
    // is tried again.
    if (cards != nullptr && ActiveChildren(cards->node()) != shownCards) LayOutPages();
}

void ItemStore::LayOutPages() {
    engine::HorizontalRow* cards = row.Get();
    SwipeControl* control = pager.Get();
    if (cards == nullptr || control == nullptr) return;
    engine::Node& strip = cards->node();
    float cardWidth = 0;
    // The first active card with a width stands for all of them.
    for (std::size_t i = 0; i < strip.childCount() && cardWidth == 0; ++i)
        if (strip.GetChild(i).activeSelf()) cardWidth = engine::RectTransform::Of(strip.GetChild(i)).rect().width();
    // Each page is the frame's width and holds three cards with equal gaps round them.
    const float pageWidth = engine::RectTransform::Of(node()).rect().width();
    // A 960 wide page with 280 wide cards leaves 120, so the gap is 40 and the left padding 20.
    // The fourth card then starts at 20 + 3 * 320 = 980, exactly one page after the first. Cards
    // too wide for the page give 0, not a negative gap.
    const float gap = std::max(0.0f, (pageWidth - OffersPerPage * cardWidth) / OffersPerPage);
    cards->padding.left = gap / 2;
    cards->spacing = gap;
    cards->Rebuild();
    shownCards = ActiveChildren(strip);
    const int pages = PageCount();
    // Stays on the same page if it still exists: page 2 becomes 1 when only two pages remain. The
    // inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs.
    const int keep = std::clamp(control->currentPage(), 0, std::max(pages - 1, 0));
    // The page positions count from the first page's place.
    control->GotoPage(0);
    control->Initialize();
    for (int page = 0; page < pages; ++page) control->AddPagePosition({pageWidth * static_cast<float>(page), 0, 0});
    // Spare dots are hidden, not removed, so they can return if the count grows again.
    for (std::size_t i = 0; i < dots.size(); ++i)
        if (engine::Image* dot = dots[i].Get()) dot->node().SetActive(static_cast<int>(i) < pages);
    control->GotoPage(keep);
    ShowDot(keep);
}

void ItemStore::ShowDot(int page) {
    for (std::size_t i = 0; i < dots.size(); ++i)
        if (engine::Image* dot = dots[i].Get()) dot->color = static_cast<int>(i) == page ? Coral : DotOff;
}

ItemStore& BuildItemStore(engine::Node& area, const MenuRewardsBalance& balance) {
    // The pages' frame takes presses between the cards too and hides the pages beside the shown
    // one; the arrows and dots stand beside it, so pressing them never drags the pages.
    engine::Node& frame = area.CreateChild("ItemStore");
    Fill(frame);
    Panel(frame, {0, 0, 0, 0}, true);
    frame.AddComponent<engine::RectMask>();
    BuildShopPanel(frame, balance);
    // Looked up by name, so this must follow BuildShopPanel. If the child is not found, row stays
    // unset and PageCount gives 0.
    engine::Node* cards = frame.FindChild("ShopPanel");
    auto& control = frame.AddComponent<SwipeControl>();
    control.parent = &engine::RectTransform::Of(frame);
    if (cards != nullptr) control.stripRect = &engine::RectTransform::Of(*cards);
    control.previous = &Arrow(area, ItemStore::PreviousName, "<", 0);
    control.next = &Arrow(area, ItemStore::NextName, ">", 1);
    auto& store = frame.AddComponent<ItemStore>();
    store.pager = &control;
    if (cards != nullptr) store.row = cards->GetComponent<engine::HorizontalRow>();
    engine::Node& dotRow = area.CreateChild("PageDots");
    // PageCount reads the row, so row has to be set before this.
    const int pages = store.PageCount();
    // The last dot has no gap after it: three pages take 3 * 32 - 14 = 82.
    const float rowWidth = static_cast<float>(pages) * (DotSize + DotGap) - DotGap;
    Place(dotRow, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 14}, {rowWidth, DotSize});
    for (int page = 0; page < pages; ++page) {
        engine::Node& dot = dotRow.CreateChild("Dot" + std::to_string(page + 1));
        Place(dot, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {static_cast<float>(page) * (DotSize + DotGap), 0},
              {DotSize, DotSize});
        store.dots.emplace_back(&Panel(dot, DotOff, false, "round"));
    }
    return store;
}

}  // namespace game
