#pragma once
// ButtonAnimation: the little swell a button makes when pressed. The click's own listeners run at
// once; the punch only decorates the press.

#include "engine/scene/Component.h"

#include <string_view>

namespace engine {
class Node;
}

namespace game {

class ButtonAnimation : public engine::Component {
public:
    static constexpr std::string_view Tag = "Button";
    static constexpr float PunchAmount = 0.2f;
    static constexpr float PunchSeconds = 0.2f;

    void OnEnable() override;
    void OnDisable() override;

    /// Puts the node back at scale 1, stops its animations and punches its scale by 0.2 over 0.2 s.
    static void Punch(engine::Node& node);

private:
    void PunchOwnNode();
};

}  // namespace game
