/*
 * Lights a row of stars from the tapped star's position among its siblings, so the order of the
 * children is the order of the rating.
 */
#include "game/rewards/RateButton.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace game {

void RateButton::OnCreate() {
    // The listener holds a handle instead of a bare pointer, so a click after the star is gone
    // does nothing.
    if (auto* button = node().GetComponent<engine::Button>())
        button->onClick.AddBoundListener([self = engine::Handle<RateButton>(this)] {
            if (RateButton* star = self.Get()) star->ChangeStar();
        });
}

void RateButton::ChangeStar() {
    engine::Node* row = node().parent();
    if (row == nullptr) return;
    const std::size_t mine = node().siblingIndex();
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        engine::Node& star = row->GetChild(i);
        // Tapping index 2 lights 0, 1 and 2 and puts out the rest, so a rating can also be
        // lowered.
        if (star.childCount() > 0) star.GetChild(0).SetActive(i <= mine);
    }
}

}  // namespace game
