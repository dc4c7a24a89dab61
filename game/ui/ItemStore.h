#pragma once
// ItemStore: the shop's offer cards shown as pages of three that slide with the finger (a
// SwipeControl), with a dot per page and arrows that step one page. It owns the page layout: it
// spaces the cards so each page shows three, centred, and gives the pager one position a page.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace engine {
class HorizontalRow;
class Image;
class Node;
}  // namespace engine

namespace game {

struct MenuRewardsBalance;
class SwipeControl;

class ItemStore : public engine::Component {
public:
    static constexpr int OffersPerPage = 3;
    static constexpr std::string_view NextName = "StoreNext";
    static constexpr std::string_view PreviousName = "StorePrevious";

    void OnStart() override;
    void OnLateUpdate() override;

    /// Pages needed for the cards shown now.
    int PageCount() const;

    // Scene configuration
    engine::Handle<SwipeControl> pager;
    engine::Handle<engine::HorizontalRow> row;  // the offer cards, side by side
    std::vector<engine::Handle<engine::Image>> dots;

private:
    void LayOutPages();
    void ShowDot(int page);

    int shownCards = -1;  // active cards when the pages were last laid out
};

/// The shop's offers under `area` (what the shop panel builds), paged by an ItemStore.
ItemStore& BuildItemStore(engine::Node& area, const MenuRewardsBalance& balance);

}  // namespace game
