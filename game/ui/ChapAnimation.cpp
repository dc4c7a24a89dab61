/*
 * Plays a list entrance in two stages. Play hides the items other than the current one and shifts
 * them sideways, then Reveal brings them back in pairs at a growing distance from it. Items count
 * from 1, so the list's child 0 is left alone.
 */
#include "game/ui/ChapAnimation.h"

#include "engine/loop/Routine.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

engine::Node* List(engine::Node& owner) { return owner.childCount() > 0 ? &owner.GetChild(0) : nullptr; }

}  // namespace

void ChapAnimation::Play(int current) {
    engine::Node* list = List(node());
    if (list == nullptr) return;
    // Ends a reveal still waiting from an earlier Play, which would show items hidden below too
    // soon.
    StopAllRoutines();
    for (std::size_t i = 1; i < list->childCount(); ++i) {
        if (static_cast<int>(i) == current) continue;
        engine::Node& item = list->GetChild(i);
        item.SetActive(false);
        const float side = i % 2 == 1 ? ShiftUnits : -ShiftUnits;
        const engine::Vec3 at = item.localPosition.value();
        item.localPosition = engine::Vec3(side, at.y, at.z);
    }
    StartRoutine(Reveal(current));
}

engine::Routine ChapAnimation::Reveal(int current) {
    const engine::Node* list = List(node());
    const int count = list != nullptr ? static_cast<int>(list->childCount()) : 0;
    // With current 2 and 6 children, the steps show 1 and 3, then 4, then 5.
    for (int step = 1; current - step >= 1 || current + step < count; ++step) {
        co_await engine::Seconds{StepSeconds};
        RevealItem(current - step);
        RevealItem(current + step);
    }
}

void ChapAnimation::RevealItem(int index) {
    engine::Node* list = List(node());
    // Reveal also passes indices beyond the shorter side; they are dropped here.
    if (list == nullptr || index < 1 || index >= static_cast<int>(list->childCount())) return;
    engine::Node& item = list->GetChild(static_cast<std::size_t>(index));
    item.SetActive(true);
    const engine::Vec3 at = item.localPosition.value();
    engine::Tweens::LocalMove(item, {0, at.y, at.z}, {.duration = SlideSeconds});
    engine::Tweens::PunchScale(item, engine::Vec3(PunchAmount), {.duration = SlideSeconds});
}

}  // namespace game
