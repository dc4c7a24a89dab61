#pragma once
// ListView: a long vertical list that only has nodes for the rows in view. It sits on the node of a
// vertical ScrollRect and fills that scroll view's content with rows asked from a row provider as
// they scroll into view; rows that scroll out are deactivated and handed out again for other
// positions, per row template. Rows may differ in height: each row's height is measured after the
// provider set it up, and rows not yet seen count with estimatedRowHeight.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class RectTransform;
class ScrollRect;

/// One row node of a list view, shown at a flat position.
class ListRow final : public Component {
public:
    int index() const { return rowIndex; }
    const std::string& templateName() const { return fromTemplate; }

    // Kept with the row node while it is recycled; the row provider decides what they mean.
    int userInt1 = 0;
    int userInt2 = 0;
    bool isInitHandlerCalled = false;  // the row's one-time set-up has run

private:
    friend class ListView;
    int rowIndex = -1;
    std::string fromTemplate;
};

/// A row in view: its height with the spacing below it, and its top-left corner in the
/// viewport's local space.
struct ShownRow {
    ListRow* row = nullptr;
    int index = 0;
    float size = 0;
    Vec2 topLeft{0.0f};
};

class ListView : public Component {
public:
    /// After the scroll views have moved their content in the late update.
    static constexpr int ExecutionOrder = 10;

    /// Builds a fresh row node of a template (the node already has its RectTransform).
    using RowBuilder = std::function<void(Node& row)>;
    /// Sets up the row for a flat position, usually from NewRow; nullptr leaves the position empty.
    using RowProvider = std::function<ListRow*(ListView& list, int index)>;

    void AddRowTemplate(std::string templateName, RowBuilder build);
    /// Starts the list at the top with this many rows.
    void Init(int count, RowProvider rowProvider);
    /// A row of the template for the provider to set up: a recycled one or a newly built one.
    /// nullptr (logged) for an unknown template.
    ListRow* NewRow(std::string_view templateName);

    int rowCount() const { return count; }
    /// Changes the number of rows; rows past the end leave the view. Shown rows are kept as they
    /// are (RefreshShownRows asks for them again).
    void SetRowCount(int newCount, bool resetPosition = false);
    /// Asks the provider again for every row in view.
    void RefreshShownRows();
    /// Scrolls so that the row's top is offset units below the viewport's top (as far as the
    /// list's length allows).
    void ScrollToRow(int index, float offset = 0);
    /// The rows in view, top to bottom.
    std::vector<ShownRow> ShownRows() const;
    /// Brings the rows in view up to date with the scroll position now.
    void Fill();

    void OnLateUpdate() override;

    // Scene configuration
    float spacing = 0;               // between rows
    float estimatedRowHeight = 100;  // for rows not yet measured

private:
    struct Template {
        std::string name;
        RowBuilder build;
        std::vector<Handle<ListRow>> pool;
    };

    ScrollRect* scroll() const;
    RectTransform* contentRect() const;
    Template* FindTemplate(std::string_view templateName);
    void Recycle(ListRow& row);
    ListRow* Provide(int index);
    void Place(ListRow& row, float top) const;
    std::vector<float> Starts() const;
    float TotalHeight(const std::vector<float>& starts) const;

    std::vector<Template> templates;
    RowProvider provider;
    int count = 0;
    std::vector<float> heights;          // per row, without spacing
    std::vector<Handle<ListRow>> shown;  // by index
    std::vector<ListRow*> handedOut;     // rows given out by NewRow during one provider call
};

}  // namespace engine
