#pragma once
// The menu's world lists: one collapsible header per age, and under an expanded header its worlds
// two to a row. WorldTreeList remembers which ages are expanded (a save file) and scrolls back to
// the row of the world last tapped. TreeItemCounter maps the flat rows of the list view to ages and
// rows; AgeHeaderItem draws one age's header; AgeTreeList is what the lists share (ScrollEvent is
// the other one).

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
class RectTransform;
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
    /// Shows the header's text; a text of two lines (a coming-soon age) is set smaller to fit.
    void ShowLabel(const std::string& label);
    void OnClick();
    bool expanded() const { return isExpanded; }

    /// The label follows the player's language while the header is enabled.
    void OnEnable() override;
    void OnDisable() override;

    // Scene configuration
    engine::Handle<engine::Text> mText;
    engine::Handle<engine::Node> mArrow;
    engine::Handle<engine::Button> mButton;
    engine::Handle<engine::Image> mImageAvtTile;
    engine::Handle<engine::Image> mImageTile;
    engine::Handle<engine::Node> mask;
    float labelSize = 50;         // canvas units
    float twoLineLabelSize = 38;  // the two lines of a coming-soon age, Thai marks included
    engine::Color lockColor{0.45f, 0.50f, 0.58f, 1.0f};
    engine::Color unlockColor{0.145f, 0.196f, 0.290f, 1.0f};
    engine::Handle<engine::Node> newLabel;
    engine::Handle<engine::Node> doneLabel;

    // State
    int mTreeItemIndex = 0;
    std::function<void(int)> mClickHandler;
    Age age;

private:
    void TranslateLabel();

    bool isExpanded = false;
};

/// What both world lists share: the tree of ages over a list view, the sticky header that keeps
/// the age of the rows at the top of the view in sight, jumping to a row and opening or closing
/// every age at once.
class AgeTreeList : public engine::Component {
public:
    static constexpr std::string_view HeaderTemplate = "Tile";
    static constexpr std::string_view RowTemplate = "Main Item";
    /// After the list view has placed its rows for the frame.
    static constexpr int ExecutionOrder = 20;

    /// Scrolls so that row `child` (from 1) of age `item` is at the top, below the sticky header;
    /// the age's header when the row is 0, not a number or the age is closed.
    void OnJumpBtnClicked(const std::string& item, const std::string& child);
    void OnExpandAllBtnClicked();
    void OnCollapseAllBtnClicked();
    /// Shows the sticky header over an open age whose rows cross the top of the view, pushed up
    /// by the end of that age; hides it otherwise.
    void UpdateStickeyHeadPos();
    virtual void OnExpandClicked(int ageIndex) = 0;

    void OnLateUpdate() override;

    // Scene configuration
    engine::Handle<engine::ListView> mLoopListView;
    engine::Handle<AgeHeaderItem> mStickeyHeadItem;
    engine::Handle<engine::RectTransform> mStickeyHeadItemRf;
    engine::Handle<ListWorld> listWorld;

    // State
    TreeItemCounter mTreeItemCountMgr;
    float mStickeyHeadItemHeight = -1;  // -1 until measured
    std::vector<bool> listExpand;

protected:
    const std::vector<Age>& Ages() const;
    /// One tree item per age, two worlds a row.
    void BuildTree(const std::vector<bool>& expanded);
    /// Hands the list view its rows and measures and wires the sticky header.
    void StartList();
    /// The row count again and every shown row asked for anew.
    void Reset();
    /// A header row of the age, set up once with the expand handler.
    engine::ListRow* HeaderRow(engine::ListView& list, int ageIndex, const std::string& label, bool isLock);
    /// The label the sticky header shows for an age.
    virtual std::string StickyLabel(const Age& shownAge) const = 0;

private:
    void HideStickyHeader();

    int stickyAge = -1;  // the age the sticky header is set up for
};

/// The 'MyWorld' list: remembers which ages are open (a save file) and scrolls back to the row of
/// the world last tapped.
class WorldTreeList : public AgeTreeList {
public:
    static constexpr std::string_view ComingSoonKey = "coming_soon";
    static constexpr std::string_view ComingSoonText = "Coming Soon";

    void OnStart() override;
    engine::ListRow* OnGetItemByIndex(engine::ListView& list, int index);
    void OnExpandClicked(int ageIndex) override;

    /// The header label of an age: the coming-soon prefix, then its translated name.
    static std::string HeaderText(const Age& age);

    static std::string comingSoon;

protected:
    std::string StickyLabel(const Age& shownAge) const override { return HeaderText(shownAge); }
};

}  // namespace game
