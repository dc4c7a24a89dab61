/*
 * Feeds a list view with rows from a two-level tree of ages and pairs of worlds. OnStart opens the
 * ages, builds the tree, gives the list a callback and jumps to the stored place. The list then
 * asks for rows by flat index, which the tree counter turns into an age and a child, and each
 * world row built stores a new place to return to.
 */
#include "game/levels/ScrollEvent.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/ListView.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/ListWorld.h"
#include "game/levels/WorldButton.h"

#include <fmt/format.h>

namespace game {

void ScrollEvent::OnCreate() {
    mStickeyHeadItemHeight = -1;
    listExpand.clear();
}

void ScrollEvent::OnStart() {
    // Read before the list starts, because building world rows overwrites both keys.
    const int child = engine::Prefs::GetInt(ScrollEventPrefKey::EventScrollChild, 0);
    const int item = engine::Prefs::GetInt(ScrollEventPrefKey::EventScrollItem, 0);
    listExpand.assign(Ages().size(), true);
    BuildTree(listExpand);
    engine::ListView* list = mLoopListView.Get();
    if (list == nullptr) return;
    list->Init(mTreeItemCountMgr.Total(),
               [this](engine::ListView& view, int index) { return OnGetItemByIndex(view, index); });
    StartList();
    OnJumpBtnClicked(std::to_string(item), std::to_string(child));
}

engine::ListRow* ScrollEvent::OnGetItemByIndex(engine::ListView& list, int index) {
    const std::optional<TreeItemCounter::Position> at = mTreeItemCountMgr.Find(index);
    const std::vector<Age>& ages = Ages();
    if (!at || at->item >= static_cast<int>(ages.size())) return nullptr;
    const Age& age = ages[static_cast<std::size_t>(at->item)];
    if (!at->isChild) {
        const std::string label = (age.isComingSoon ? std::string(ComingSoonPrefix) : std::string()) + age.name;
        return HeaderRow(list, at->item, label, age.isComingSoon);
    }
    const std::vector<Level>& levels = age.levelTable.worlds;
    // Each child row holds two worlds: child 2 starts at index 4. With five worlds in the age,
    // index 5 does not exist and the row gets a null second world.
    const auto first = static_cast<std::size_t>(2 * at->child);
    if (first >= levels.size()) return nullptr;
    engine::ListRow* row = list.NewRow(RowTemplate);
    if (row == nullptr) return nullptr;
    row->userInt1 = at->item;
    row->userInt2 = at->child;
    if (auto* pair = row->node().GetComponent<WorldExpand>()) {
        const World* second = first + 1 < levels.size() ? &levels[first + 1].world : nullptr;
        pair->Init(levels[first].world, second, "", "");
    }
    // The place to come back to: a few rows above the newest row brought into view.
    engine::Prefs::SetInt(ScrollEventPrefKey::EventScrollItem, at->item);
    // With currentIndex 0, child 5 gives 5 - 3 = 2. If child 1 is built next, it lies above 2 and
    // is taken as it is, without the step back.
    currentIndex = at->child < currentIndex ? at->child : at->child - ScrollBackRows;
    engine::Log::Info(fmt::format(ScrollLine, currentIndex, at->child));
    engine::Prefs::SetInt(ScrollEventPrefKey::EventScrollChild, currentIndex);
    return row;
}

void ScrollEvent::OnExpandClicked(int ageIndex) {
    mTreeItemCountMgr.Toggle(ageIndex);
    Reset();
    // The counter decides which ages are open; listExpand only copies its answer, and an index
    // outside the list is left out.
    if (ageIndex >= 0 && static_cast<std::size_t>(ageIndex) < listExpand.size())
        listExpand[static_cast<std::size_t>(ageIndex)] = mTreeItemCountMgr.IsExpanded(ageIndex);
}

}  // namespace game
