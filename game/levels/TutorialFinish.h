#pragma once
// TutorialFinish: a component of the tutorial world's level scene. When the tutorial's building is
// complete it stores the first tutorial as done ("Tutorial" = 1), which is what lets every later
// level start from its saved parts. It stands in for the guided tutorial's own last step.
// TODO: remove once the guided tutorial stores the key at its own end.

#include "engine/scene/Component.h"

namespace game {

class TutorialFinish : public engine::Component {
public:
    static constexpr int FinishedValue = 1;

    void OnEnable() override;
    void OnDisable() override;

    /// OnCompleteAllPart.
    void MarkFinished();
};

}  // namespace game
