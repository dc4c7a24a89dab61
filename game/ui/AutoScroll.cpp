/*
 * Puts the view at its top, counts out the delay, then lowers the position each frame until it
 * falls below zero.
 */
#include "game/ui/AutoScroll.h"

#include "engine/loop/Time.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void AutoScroll::OnStart() {
    if (engine::ScrollRect* view = scroll.Get()) view->SetVerticalNormalizedPosition(1.0f);
    waited = 0;
    canScroll = false;
}

void AutoScroll::OnUpdate() {
    engine::ScrollRect* view = scroll.Get();
    if (view == nullptr) return;
    if (!canScroll) {
        waited += engine::Time::deltaTime();
        canScroll = waited >= StartDelaySeconds;
        return;
    }
    // 1 is the top and 0 the bottom, so 0.001 a frame takes about 1000 frames.
    const float position = view->verticalNormalizedPosition() - speed;
    view->SetVerticalNormalizedPosition(position);
    if (position < 0) SetEnabled(false);
}

}  // namespace game
