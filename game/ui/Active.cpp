#include "game/ui/Active.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace game {

void Active::Enable() {
    pendingHide.Kill();
    node().SetActive(true);
}

void Active::Disable(float seconds) {
    pendingHide.Kill();
    // A tween rather than a routine: the routine would stop with the node it is about to hide.
    pendingHide = engine::Tweens::DelayedCall(seconds, [self = engine::Handle<Active>(this)] {
        if (Active* active = self.Get()) active->node().SetActive(false);
    });
}

}  // namespace game
