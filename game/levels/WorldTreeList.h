#pragma once
// The menu's world list: one collapsible header per age, and under an expanded header its worlds
// two to a row. It remembers which ages are expanded (a save file) and scrolls back to the row of
// the world last tapped. TreeItemCounter maps the flat rows of the list view to ages and rows;
// AgeHeaderItem draws one age's header.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/levels/World.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class ListRow;
class ListView;
class Node;
class Text;
}  // namespace engine

namespace game {

class ListWorld;

/// One tree item per age: its header row, then (when expanded) its child rows.
class TreeItemCounter {
public:
    struct Item {
        int childCount = 0;
        bool expanded = false;
        int beginIndex = 0;  // flat position of the header row
    };
    struct Position {
        int item = 0;
        bool isChild = false;
        int child = 0;  // from 0, for a child row
    };

    void Clear() { items.clear(); }
    void Add(int childCount, bool expanded);
    int Total() const;
    std::optional<Position> Find(int flatIndex) const;
    void Toggle(int item);
    void SetExpanded(int item, bool expanded);
    bool IsExpanded(int item) const;
    const Item* Get(int item) const;
    int count() const { return static_cast<int>(items.size()); }

private:
    void Recount();
    std::vector<Item> items;
};

class AgeHeaderItem : public engine::Component {
public:
    static constexpr float ExpandedArrow = -180.0f;
    static constexpr float CollapsedArrow = -90.0f;

    /// The header's button calls the click handling.
    void Init();
    void SetItemData(int index, bool expanded, const Age& shownAge, bool isLock);
    void SetExpand(bool expanded);
    void OnClick();
    bool expanded() const { return isExpanded; }

    // Scene configuration
    engine::Handle<engine::Text> mText;
    engine::Handle<engine::Node> mArrow;
    engine::Handle<engine::Button> mButton;
    engine::Handle<engine::Image> mImageAvtTile;
    engine::Handle<engine::Image> mImageTile;
    engine::Handle<engine::Node> mask;
    engine::Color lockColor{0.45f, 0.50f, 0.58f, 1.0f};
    engine::Color unlockColor{0.145f, 0.196f, 0.290f, 1.0f};
    engine::Handle<engine::Node> newLabel;
    engine::Handle<engine::Node> doneLabel;

    // State
    int mTreeItemIndex = 0;
    std::function<void(int)> mClickHandler;
    Age age;

private:
    bool isExpanded = false;
};

class WorldTreeList : public engine::Component {
public:
    static constexpr std::string_view HeaderTemplate = "Tile";
    static constexpr std::string_view RowTemplate = "Main Item";
    static constexpr std::string_view ComingSoonKey = "coming_soon";
    static constexpr std::string_view ComingSoonText = "Coming Soon";

    void OnStart() override;
    engine::ListRow* OnGetItemByIndex(engine::ListView& list, int index);
    void OnExpandClicked(int ageIndex);
    void OnJumpBtnClicked(const std::string& item, const std::string& child);
    void OnExpandAllBtnClicked();
    void OnCollapseAllBtnClicked();

    /// The header label of an age: the coming-soon prefix, then its translated name.
    static std::string HeaderText(const Age& age);

    // Scene configuration
    engine::Handle<engine::ListView> mLoopListView;
    engine::Handle<ListWorld> listWorld;

    // State
    TreeItemCounter mTreeItemCountMgr;
    std::vector<bool> listExpand;
    float mStickeyHeadItemHeight = 0;
    static std::string comingSoon;

private:
    const std::vector<Age>& Ages() const;
    void Reset();
};

}  // namespace game
