/*
 * Plays a short scale punch on a node, started by the static call or by a click of the button on
 * the same node, which is listened to only between enable and disable.
 */
#include "game/ui/ButtonAnimation.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

#include <string>

namespace game {

void ButtonAnimation::OnEnable() {
    if (auto* button = node().GetComponent<engine::Button>())
        button->onClick.AddListener(this, &ButtonAnimation::PunchOwnNode);
}

void ButtonAnimation::OnDisable() {
    if (auto* button = node().GetComponent<engine::Button>())
        button->onClick.RemoveListener(this, &ButtonAnimation::PunchOwnNode);
}

void ButtonAnimation::PunchOwnNode() { Punch(node()); }

void ButtonAnimation::Punch(engine::Node& node) {
    // Back to 1 first, so a press that lands mid-punch swells from full size, not from a
    // half-swollen one.
    node.localScale = engine::Vec3(1.0f);
    engine::Tweens::KillTarget(node);
    engine::Tweens::PunchScale(node, engine::Vec3(PunchAmount), {.duration = PunchSeconds, .tag = std::string(Tag)},
                               {.vibrato = 1, .elasticity = 1.0f});
}

}  // namespace game
