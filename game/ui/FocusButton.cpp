/*
 * Keeps a marker on a target node: FocusTarget records the start, OnUpdate advances the clock and
 * Place sets the position. A target that is gone ends the glide and leaves the marker where it is.
 */
#include "game/ui/FocusButton.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace game {

void FocusButton::FocusTarget(engine::Node& newTarget, float seconds) {
    if (target.Get() == &newTarget) return;
    target = engine::Handle<engine::Node>(&newTarget);
    from = node().position();
    elapsed = 0;
    glideSeconds = seconds;
    gliding = true;
    // Lands at once, without waiting for an update.
    if (seconds <= 0) Place(1);
}

void FocusButton::OnUpdate() {
    // Once there it stays on the button, which may still be moving as the tabs settle.
    if (!gliding) {
        if (target) Place(1);
        return;
    }
    elapsed += engine::Time::deltaTime();
    Place(glideSeconds > 0 ? std::min(elapsed / glideSeconds, 1.0f) : 1.0f);
}

void FocusButton::Place(float progress) {
    const engine::Node* goal = target.Get();
    if (goal == nullptr) {
        gliding = false;
        return;
    }
    engine::Vec3 to = goal->position();
    to.z = 0;
    from.z = 0;
    // The goal is read afresh: halfway from x 0 to 100 is 50, or 60 if the target has moved to
    // 120.
    const engine::Vec3 at = progress >= 1 ? to : from + (to - from) * progress;
    if (at != node().position()) node().SetPosition(at);
    if (progress >= 1) gliding = false;
}

}  // namespace game
