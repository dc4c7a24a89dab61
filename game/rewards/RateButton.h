#pragma once
// RateButton: one star of the rating dialog. Tapping star k lights stars 1 to k; the first child
// of each star is its lit picture.

#include "engine/scene/Component.h"

namespace game {

class RateButton : public engine::Component {
public:
    /// Binds ChangeStar to the star's own button.
    void OnCreate() override;
    void ChangeStar();
};

}  // namespace game
