/*
 * Each flip switches the target's visibility and isOn, fires the event for the new state and
 * punches the toggle's own node. Visibility is read from the target itself, not from isOn.
 */
#include "game/ui/CustomToggle.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/ui/ButtonAnimation.h"

namespace game {

void CustomToggle::OnPointerClick(const engine::PointerEvent&) { Flip(); }

void CustomToggle::Flip() {
    if (engine::Node* shown = target.Get()) {
        shown->SetActive(!shown->activeSelf());
        const bool out = shown->activeSelf();
        if (engine::Image* image = toggleImage.Get()) image->color = out ? disableColor : engine::Color{1, 1, 1, 1};
        // Only opening is animated; hiding is immediate.
        if (targetAnimation && out) {
            shown->localScale = engine::Vec3(OpenFromScale);
            engine::Tweens::Scale(*shown, engine::Vec3(1.0f), {.duration = OpenSeconds, .curve = curve});
        }
    }
    const bool wasOn = isOn;
    // Changed before the events, so a listener reading isOn sees the new state.
    isOn = !isOn;
    if (wasOn)
        offEvent.Invoke();
    else
        onEvent.Invoke();
    if (!disableAnimation) ButtonAnimation::Punch(node());
}

}  // namespace game
