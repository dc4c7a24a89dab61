/*
 * Showing the node builds one sequence, the delay and then a slide per step in list order; hiding
 * kills it and writes the recorded places back.
 */
#include "game/ui/SequenceAnimation.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace game {

void SequenceAnimation::OnEnable() {
    playing = engine::Tweens::Sequence();
    playing.AppendInterval(delay);
    for (Step& step : customSequence) {
        engine::Node* element = step.target.Get();
        if (element == nullptr) continue;
        const engine::Vec3 home = element->localPosition.value();
        step.to = {home.x, home.y};
        element->localPosition = home + engine::Vec3(step.from, 0.0f);
        playing.Append(engine::Tweens::LocalMove(*element, home, {.duration = step.duration}));
    }
}

void SequenceAnimation::OnDisable() {
    playing.Kill();
    for (const Step& step : customSequence) {
        engine::Node* element = step.target.Get();
        if (element == nullptr) continue;
        // A killed slide leaves its element part way; without this, the next OnEnable would record
        // that point as home.
        element->localPosition = engine::Vec3(step.to, element->localPosition.value().z);
    }
}

}  // namespace game
