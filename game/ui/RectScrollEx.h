#pragma once
// RectScrollEx: a scroll view that reopens where the player left it, remembered under its own
// preference key as a normalised position (1 is the top).

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Routine;
class ScrollRect;
}  // namespace engine

namespace game {

class RectScrollEx : public engine::Component {
public:
    static constexpr float PositionWhenAbsent = 1.0f;

    void OnStart() override;

    // Scene configuration
    std::string key;
    engine::Handle<engine::ScrollRect> scroll;
    bool vertical = true;

private:
    engine::Routine RestoreAfterFirstFrame();
    void Store(engine::Vec2 position);
};

}  // namespace game
