#pragma once
// ScrollEvent: the world list of the 'Journey' page. Every age starts open and the list scrolls
// back to where the player last was in it, by the row last brought into view (preference keys
// "event_scroll_item" and "event_scroll_child"); which ages are open is not kept.

#include "game/levels/WorldTreeList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class ScrollEvent : public AgeTreeList {
public:
    static constexpr std::string_view ComingSoonPrefix = "Coming Soon \n";
    static constexpr std::string_view ScrollLine = "{0}:{1}";
    /// How many rows above the one just brought into view the list comes back to.
    static constexpr int ScrollBackRows = 3;

    void OnCreate() override;
    void OnStart() override;
    engine::ListRow* OnGetItemByIndex(engine::ListView& list, int index);
    void OnExpandClicked(int ageIndex) override;

    // State
    int32_t currentIndex = 0;

protected:
    std::string StickyLabel(const Age& shownAge) const override { return shownAge.name; }
};

}  // namespace game
