/*
 * Lays a catalogue of ages out as the flat rows of a list view and finds the age and child row
 * behind a flat index again. The counter holds the open flags and header positions; row requests,
 * jumps and the sticky header all read it, so it must be built before the list view is
 * initialised. A click toggles the counter, pushes the new row total to the view, then stores the
 * open flags and the place to return to. After that a late update each frame moves the sticky
 * header according to the rows then shown.
 */
#include "game/levels/WorldTreeList.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameInfo.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/ListWorld.h"
#include "game/levels/WorldButton.h"
#include "game/localization/Translation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

namespace game {

namespace {

// "Iron Age" becomes "iron_age". The cast to unsigned char matters because std::tolower has
// undefined behaviour for a negative char, which bytes outside ASCII can be.
std::string PhraseKeyOf(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The base() of the reverse search points just past the last non-space character, so the second
// erase drops the trailing part alone. Text made of spaces is already empty after the first erase,
// and the second then has nothing to do.
std::string Trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The whole text has to be one number that fits an int: "12" gives 12, while "", "3a", " 3" and an
// overflowing number give nothing.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr float TopSlack = 0.5f;  // reference units

std::string NewSeenKey(const Age& age) { return AgeHeaderItemPrefKey::NewSeen(age.name, GameInfo::Version()); }

}  // namespace

// --- TreeItemCounter ---

void TreeItemCounter::Add(int childCount, bool expanded) {
    // A negative count is raised to 0, since it would make later begin positions run backwards and
    // break the ascending order Find() relies on. The 0 for beginIndex is a placeholder that
    // Recount() replaces at once.
    items.push_back(Item{std::max(0, childCount), expanded, 0});
    Recount();
}

// An item takes one row for its header plus its child rows while expanded. Three items with 3
// children (open), 2 (closed) and 4 (open) begin at 0, 4 and 5. This has to run after any change
// to the items or their flags.
void TreeItemCounter::Recount() {
    int begin = 0;
    for (Item& item : items) {
        item.beginIndex = begin;
        begin += 1 + (item.expanded ? item.childCount : 0);
    }
}

// The end of the last item is the total, so no sum is needed: in the example at Recount(), 5 + 1 +
// 4 = 10 rows.
int TreeItemCounter::Total() const {
    if (items.empty()) return 0;
    const Item& last = items.back();
    return last.beginIndex + 1 + (last.expanded ? last.childCount : 0);
}

// Items lie in ascending order, so the first one whose end is past the index holds it. With begins
// 0, 4 and 5 and a total of 10, row 4 is the header of item 1, row 7 is child 7 - 5 - 1 = 1 of
// item 2, and row 10 gives nothing.
std::optional<TreeItemCounter::Position> TreeItemCounter::Find(int flatIndex) const {
    if (flatIndex < 0) return std::nullopt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const int end = item.beginIndex + 1 + (item.expanded ? item.childCount : 0);
        if (flatIndex >= end) continue;
        if (flatIndex == item.beginIndex) return Position{static_cast<int>(i), false, 0};
        return Position{static_cast<int>(i), true, flatIndex - item.beginIndex - 1};
    }
    return std::nullopt;
}

void TreeItemCounter::Toggle(int item) {
    if (item < 0 || item >= count()) return;
    SetExpanded(item, !items[static_cast<std::size_t>(item)].expanded);
}

// Opening or closing one item shifts the begin of those after it, hence the recount. The list view
// is not told here; callers follow up with Reset().
void TreeItemCounter::SetExpanded(int item, bool expanded) {
    if (item < 0 || item >= count()) return;
    items[static_cast<std::size_t>(item)].expanded = expanded;
    Recount();
}

bool TreeItemCounter::IsExpanded(int item) const {
    const Item* found = Get(item);
    return found != nullptr && found->expanded;
}

// The pointer goes into the vector, so it must not be kept across Add() or Clear().
const TreeItemCounter::Item* TreeItemCounter::Get(int item) const {
    if (item < 0 || item >= count()) return nullptr;
    return &items[static_cast<std::size_t>(item)];
}

// --- AgeHeaderItem ---

void AgeHeaderItem::Init() {
    // Call this once per header: each call adds another listener, and two would toggle an age open
    // and shut again on one click. The listener holds a handle instead of a raw pointer, so a
    // click that outlives the header does nothing.
    if (engine::Button* button = mButton.Get())
        button->onClick.AddListener([self = engine::Handle<AgeHeaderItem>(this)] {
            if (AgeHeaderItem* header = self.Get()) header->OnClick();
        });
}

void AgeHeaderItem::OnEnable() { Translation::LanguageChanged().Add(this, &AgeHeaderItem::TranslateLabel); }

void AgeHeaderItem::OnDisable() { Translation::LanguageChanged().Remove(this, &AgeHeaderItem::TranslateLabel); }

// Uses the age copied by the last SetItemData(), so the label can be rebuilt without asking the
// list for the row again.
void AgeHeaderItem::TranslateLabel() { ShowLabel(WorldTreeList::HeaderText(age)); }

void AgeHeaderItem::ShowLabel(const std::string& label) {
    engine::Text* text = mText.Get();
    if (text == nullptr) return;
    text->text = label;
    text->fontSize = label.find('\n') == std::string::npos ? labelSize : twoLineLabelSize;
}

// The age is copied first because SetExpand(), the done mark, a later click and a language change
// all read the member. A locked header loses its arrow and its button, so it cannot be opened by
// tapping it.
void AgeHeaderItem::SetItemData(int index, bool expanded, const Age& shownAge, bool isLock) {
    age = shownAge;
    if (engine::Image* background = mImageTile.Get()) background->sprite.clear();
    // The done count has to equal the number of levels. The coming-soon test is needed because
    // such an age may have an empty table, and 0 == 0 would mark it as done.
    if (engine::Node* done = doneLabel.Get())
        done->SetActive(age.isDone() == age.levelTable.Count() && !age.isComingSoon);
    if (engine::Button* button = mButton.Get()) button->interactable = !isLock;
    if (engine::Node* arrow = mArrow.Get()) arrow->SetActive(!isLock);
    if (engine::Node* cover = mask.Get()) cover->SetActive(isLock);
    mTreeItemIndex = index;
    if (engine::Text* label = mText.Get()) label->color = isLock ? lockColor : unlockColor;
    SetExpand(expanded);
}

// The badge is worked out again on each call, so it disappears on the first refresh after its key
// has been stored.
void AgeHeaderItem::SetExpand(bool expanded) {
    isExpanded = expanded;
    if (engine::Node* arrow = mArrow.Get())
        arrow->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, expanded ? ExpandedArrow : CollapsedArrow));
    if (engine::Node* badge = newLabel.Get()) badge->SetActive(age.isNew && !engine::Prefs::HasKey(NewSeenKey(age)));
}

// The seen key is stored before the handler runs, because the handler refreshes the shown rows and
// SetExpand() then has to find the key to hide the badge.
void AgeHeaderItem::OnClick() {
    if (age.isNew && !engine::Prefs::HasKey(NewSeenKey(age))) engine::Prefs::SetInt(NewSeenKey(age), 1);
    if (mClickHandler) mClickHandler(mTreeItemIndex);
}

// --- AgeTreeList ---

const std::vector<Age>& AgeTreeList::Ages() const {
    // A static empty list lets the function return a reference even when there is no catalogue.
    static const std::vector<Age> none;
    const ListWorld* catalogue = listWorld.Get();
    return catalogue != nullptr ? catalogue->ages : none;
}

// Two worlds share a row and the division rounds up: 5 worlds give (5 + 1) / 2 = 3 rows, the last
// with one world. Ages beyond the end of the flags start closed, and surplus flags are ignored.
void AgeTreeList::BuildTree(const std::vector<bool>& expanded) {
    const std::vector<Age>& ages = Ages();
    mTreeItemCountMgr.Clear();
    for (std::size_t a = 0; a < ages.size(); ++a)
        mTreeItemCountMgr.Add((ages[a].levelTable.Count() + 1) / 2, a < expanded.size() && expanded[a]);
}

void AgeTreeList::StartList() {
    if (AgeHeaderItem* sticky = mStickeyHeadItem.Get()) {
        if (engine::RectTransform* rect = mStickeyHeadItemRf.Get()) mStickeyHeadItemHeight = rect->rect().height();
        // The sticky header is not a list row and has no init flag to guard it, so StartList()
        // must run once per list or its button would get a second listener.
        sticky->Init();
        sticky->mClickHandler = [self = engine::Handle<AgeTreeList>(this)](int ageIndex) {
            if (AgeTreeList* tree = self.Get()) tree->OnExpandClicked(ageIndex);
        };
        HideStickyHeader();
    }
    // Without a sticky header the rows scroll to the very top.
    mStickeyHeadItemHeight = std::max(mStickeyHeadItemHeight, 0.0f);
}

// The new total goes in before the refresh, so the rows are asked for against a count that matches
// the counter. Clearing stickyAge makes the next UpdateStickeyHeadPos() fill the sticky header
// again even if the age is the same.
void AgeTreeList::Reset() {
    if (engine::ListView* list = mLoopListView.Get()) {
        list->SetRowCount(mTreeItemCountMgr.Total());
        list->RefreshShownRows();
    }
    // The shown age may have closed or changed its look.
    stickyAge = -1;
}

// The age index must be valid for Ages(), as it is used unchecked below; OnGetItemByIndex() tests
// it before calling.
engine::ListRow* AgeTreeList::HeaderRow(engine::ListView& list, int ageIndex, const std::string& label, bool isLock) {
    engine::ListRow* row = list.NewRow(HeaderTemplate);
    if (row == nullptr) return nullptr;
    auto* header = row->node().GetComponent<AgeHeaderItem>();
    if (header == nullptr) return row;
    // A row may come back for another age, so the click wiring is done once per row object while
    // the label and data are set on each call. The handler receives the index from SetItemData(),
    // not one fixed at wiring time.
    if (!row->isInitHandlerCalled) {
        row->isInitHandlerCalled = true;
        header->Init();
        header->mClickHandler = [self = engine::Handle<AgeTreeList>(this)](int index) {
            if (AgeTreeList* tree = self.Get()) tree->OnExpandClicked(index);
        };
    }
    // UpdateStickeyHeadPos() reads userInt1 to learn which age a shown row belongs to, so header
    // rows and child rows both have to set it.
    row->userInt1 = ageIndex;
    row->userInt2 = 0;
    header->ShowLabel(label);
    const Age& age = Ages()[static_cast<std::size_t>(ageIndex)];
    header->SetItemData(ageIndex, mTreeItemCountMgr.IsExpanded(ageIndex), age, isLock);
    return row;
}

// An age that is not a number or not in the tree leaves the list where it is. Child rows count
// from 1 because row 1 directly follows the header: for an open age that begins at 5 with 4 child
// rows, "3" scrolls to 5 + 3 = 8, and "9" is clamped to 4 and scrolls to 9.
void AgeTreeList::OnJumpBtnClicked(const std::string& item, const std::string& child) {
    const std::optional<int> ageIndex = ParseInt(item);
    if (!ageIndex) return;
    int row = ParseInt(child).value_or(0);
    if (row < 0) row = 0;
    const TreeItemCounter::Item* tree = mTreeItemCountMgr.Get(*ageIndex);
    engine::ListView* list = mLoopListView.Get();
    if (tree == nullptr || list == nullptr) return;
    int target = tree->beginIndex;
    if (tree->childCount > 0 && tree->expanded && row != 0) target += std::clamp(row, 1, tree->childCount);
    list->ScrollToRow(target, std::max(mStickeyHeadItemHeight, 0.0f));
}

void AgeTreeList::OnExpandAllBtnClicked() {
    for (int i = 0; i < mTreeItemCountMgr.count(); ++i) mTreeItemCountMgr.SetExpanded(i, true);
    // One reset after the loop refreshes the view once instead of once per age.
    Reset();
}

void AgeTreeList::OnCollapseAllBtnClicked() {
    for (int i = 0; i < mTreeItemCountMgr.count(); ++i) mTreeItemCountMgr.SetExpanded(i, false);
    Reset();
}

void AgeTreeList::OnLateUpdate() { UpdateStickeyHeadPos(); }

void AgeTreeList::HideStickyHeader() {
    if (AgeHeaderItem* sticky = mStickeyHeadItem.Get()) sticky->node().SetActive(false);
}

void AgeTreeList::UpdateStickeyHeadPos() {
    AgeHeaderItem* sticky = mStickeyHeadItem.Get();
    engine::RectTransform* stickyRect = mStickeyHeadItemRf.Get();
    const engine::ListView* list = mLoopListView.Get();
    const engine::ScrollRect* scroll = list ? list->node().GetComponent<engine::ScrollRect>() : nullptr;
    if (sticky == nullptr || stickyRect == nullptr || scroll == nullptr || scroll->viewport.Get() == nullptr) return;
    // Heights grow upward here: the top of the view is the largest y, and a row's bottom is its
    // top minus its size.
    const float viewTop = scroll->viewport.Get()->rect().max.y;
    const std::vector<engine::ShownRow> rows = list->ShownRows();
    // An age's own header at the top of the view needs no copy. Half a unit of slack: a list at
    // rest reads back its first row's corner a hair off. A row of cards whose top meets the top of
    // the view exactly still gets the sticky header: its age's header has gone above.
    if (rows.empty() || (rows.front().topLeft.y <= viewTop + TopSlack &&
                         rows.front().row->node().GetComponent<AgeHeaderItem>() != nullptr)) {
        HideStickyHeader();
        return;
    }
    // The row that crosses the top of the view, walking down by the rows' sizes with spacing.
    std::size_t crossing = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The first row whose bottom lies below the top of the view is the crossing one. With the
        // view's top at 0 and rows of size 100 whose tops are at 130 and 30, the bottoms are 30
        // and -70, so the second row crosses.
        if (rows[i].topLeft.y - rows[i].size < viewTop) {
            crossing = i;
            break;
        }
    }
    if (crossing == rows.size()) {
        HideStickyHeader();
        return;
    }
    const int ageIndex = rows[crossing].row->userInt1;
    const TreeItemCounter::Item* item = mTreeItemCountMgr.Get(ageIndex);
    const std::vector<Age>& ages = Ages();
    // A closed age or one without child rows has nothing that could scroll beneath its header. The
    // size test covers a catalogue shorter than the tree that was built from it.
    if (item == nullptr || !item->expanded || item->childCount == 0 || ageIndex >= static_cast<int>(ages.size())) {
        HideStickyHeader();
        return;
    }
    const Age& age = ages[static_cast<std::size_t>(ageIndex)];
    sticky->node().SetActive(true);
    // This runs every frame, so label and data are set just when the age changes. SetItemData()
    // also stores the index, which makes a tap on the sticky header toggle the age it shows.
    if (stickyAge != ageIndex) {
        stickyAge = ageIndex;
        if (engine::Text* label = sticky->mText.Get()) label->text = StickyLabel(age);
        sticky->SetItemData(ageIndex, true, age, false);
    }
    // Where the age ends below the top of the view: its last shown row's bottom, without spacing.
    const float spacing = list->spacing;
    // A row's size includes the gap after it; adding the spacing back gives the bottom of the row
    // itself.
    float ageBottom = rows[crossing].topLeft.y - rows[crossing].size + spacing;
    // Rows of one age are consecutive, so the walk can stop at the first row of another age.
    for (std::size_t i = crossing + 1; i < rows.size() && rows[i].row->userInt1 == ageIndex; ++i)
        ageBottom = rows[i].topLeft.y - rows[i].size + spacing;
    const float visible = viewTop - ageBottom;
    const float height = std::max(mStickeyHeadItemHeight, 0.0f);
    // Once less of the age remains than the header is high, the header is moved up by the
    // difference. With a height of 80 and 30 still visible it moves up 50, so the end of the age
    // appears to push it out; with 80 or more left it stays at 0.
    const float pushed = visible < height ? height - visible : 0.0f;
    stickyRect->SetAnchoredPosition({stickyRect->anchoredPosition().x, pushed});
}

// --- WorldTreeList ---

std::string WorldTreeList::comingSoon;

// The name alone is trimmed, which leaves the line break after the prefix in place; ShowLabel()
// picks the smaller font size by that break.
std::string WorldTreeList::HeaderText(const Age& age) {
    const std::string prefix = age.isComingSoon ? comingSoon + "\n" : std::string();
    return prefix + Trim(Translation::Get(PhraseKeyOf(age.name), age.name));
}

void WorldTreeList::OnStart() {
    // Read before the list is initialised, because HeaderText() puts this text into the rows of
    // coming-soon ages.
    comingSoon = Translation::Get(ComingSoonKey, ComingSoonText);
    const std::vector<Age>& ages = Ages();
    std::optional<std::vector<bool>> saved;
    try {
        saved = SaveSystem::Load<std::vector<bool>>(WorldTreeListKey::ListExpandSave);
    } catch (const std::exception& failed) {
        // A file of another kind is read as no memory of the list.
        engine::Log::Warning(failed.what());
    }
    // Without a usable save the first age starts open and the others closed.
    if (!saved || saved->empty()) {
        listExpand.assign(ages.size(), false);
        if (!listExpand.empty()) listExpand[0] = true;
    } else {
        listExpand = *saved;
        // Ages added since the save was written start closed. A save with more flags than ages
        // keeps its length, and BuildTree() skips the surplus.
        if (listExpand.size() < ages.size()) listExpand.resize(ages.size(), false);
    }
    // Must come before the list's Init(), which takes the total from the counter and whose row
    // callback looks rows up in it.
    BuildTree(listExpand);
    engine::ListView* list = mLoopListView.Get();
    if (list == nullptr) return;
    list->Init(mTreeItemCountMgr.Total(),
               [this](engine::ListView& view, int index) { return OnGetItemByIndex(view, index); });
    // Must come before the jump below, which uses the sticky header's measured height as its
    // scroll offset.
    StartList();
    const std::string item = engine::Prefs::GetString(WorldTreeListKey::ItemIndex);
    const std::string tab = engine::Prefs::GetString(WorldTreeListKey::TabIndex);
    engine::Log::Info(item + "-" + tab);
    // The stored tab is the age and the stored item is the row within it, so they are passed in
    // the opposite order to the log line.
    OnJumpBtnClicked(tab, item);
}

engine::ListRow* WorldTreeList::OnGetItemByIndex(engine::ListView& list, int index) {
    const std::optional<TreeItemCounter::Position> at = mTreeItemCountMgr.Find(index);
    const std::vector<Age>& ages = Ages();
    if (!at || at->item >= static_cast<int>(ages.size())) return nullptr;
    const Age& age = ages[static_cast<std::size_t>(at->item)];
    if (!at->isChild) return HeaderRow(list, at->item, HeaderText(age), age.isComingSoon);
    const std::vector<Level>& levels = age.levelTable.worlds;
    // Child row c shows worlds 2c and 2c + 1. In an age of 5 worlds, row 2 starts at world 4 and
    // has no second one, so a null pointer is passed for it.
    const auto first = static_cast<std::size_t>(2 * at->child);
    if (first >= levels.size()) return nullptr;
    engine::ListRow* row = list.NewRow(RowTemplate);
    if (row == nullptr) return nullptr;
    auto* pair = row->node().GetComponent<WorldExpand>();
    row->userInt1 = at->item;
    row->userInt2 = at->child;
    if (pair == nullptr) return row;
    const World* second = first + 1 < levels.size() ? &levels[first + 1].world : nullptr;
    pair->Init(levels[first].world, second, std::to_string(at->child), std::to_string(at->item));
    return row;
}

// Taps on list headers and on the sticky header both end here. Storing row "0" with the age makes
// the next OnStart() return to that age's header, unless a later tap stores another place.
// Toggle() ignores an index out of range, and the size test does the same for the saved flags.
void WorldTreeList::OnExpandClicked(int ageIndex) {
    mTreeItemCountMgr.Toggle(ageIndex);
    Reset();
    if (ageIndex >= 0 && static_cast<std::size_t>(ageIndex) < listExpand.size())
        listExpand[static_cast<std::size_t>(ageIndex)] = mTreeItemCountMgr.IsExpanded(ageIndex);
    engine::Prefs::SetString(WorldTreeListKey::ItemIndex, "0");
    engine::Prefs::SetString(WorldTreeListKey::TabIndex, std::to_string(ageIndex));
    SaveSystem::Save(WorldTreeListKey::ListExpandSave, listExpand);
}

}  // namespace game
