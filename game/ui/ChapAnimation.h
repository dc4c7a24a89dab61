#pragma once
// ChapAnimation: the chapter list's entrance. The items slide in from alternate sides, starting at
// the current chapter and spreading outwards both ways, each with a small swell as it lands.

#include "engine/scene/Component.h"

namespace engine {
class Routine;
}

namespace game {

class ChapAnimation : public engine::Component {
public:
    static constexpr float ShiftUnits = 700.0f;
    static constexpr float StepSeconds = 0.25f;
    static constexpr float SlideSeconds = 0.5f;
    static constexpr float PunchAmount = 0.2f;

    /// Plays the entrance around the item at position `current` of the list (the children of the
    /// node's first child).
    void Play(int current);

private:
    engine::Routine Reveal(int current);
    void RevealItem(int index);
};

}  // namespace game
