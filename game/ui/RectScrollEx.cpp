/*
 * Restores a stored scroll position one frame after start, then listens to the view so that later
 * movement is written back under the same key.
 */
#include "game/ui/RectScrollEx.h"

#include "engine/loop/Routine.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void RectScrollEx::OnStart() { StartRoutine(RestoreAfterFirstFrame()); }

engine::Routine RectScrollEx::RestoreAfterFirstFrame() {
    // The content has its size only after the first layout pass.
    co_await engine::NextFrame{};
    engine::ScrollRect* view = scroll.Get();
    if (view == nullptr || key.empty()) co_return;
    const float stored = engine::Prefs::GetFloat(key, PositionWhenAbsent);
    if (vertical)
        view->SetVerticalNormalizedPosition(stored);
    else
        view->SetHorizontalNormalizedPosition(stored);
    // Added only after the restore, so that setting the position above does not itself write to
    // the preferences.
    view->onValueChanged.AddListener(this, &RectScrollEx::Store);
}

void RectScrollEx::Store(engine::Vec2 position) { engine::Prefs::SetFloat(key, vertical ? position.y : position.x); }

}  // namespace game
