/*
 * Runs a dialog's opening and closing as scale tweens that share one handle, so starting either
 * ends the other.
 */
#include "game/ui/TransitionDialog.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ScaleTransition.h"

namespace game {

void TransitionDialog::Open() {
    // A closing still under way would otherwise hide the dialog just reopened.
    running.Kill();
    cancelDelay.Kill();
    node().SetActive(true);
    if (engine::Node* cancel = cancelButton.Get()) {
        cancel->SetActive(false);
        cancelDelay = engine::Tweens::DelayedCall(time, [target = cancelButton] {
            if (engine::Node* shown = target.Get()) shown->SetActive(true);
        });
    }
    running = ScaleTransition::Open(node(), AnimationSeconds, [self = engine::Handle<TransitionDialog>(this)] {
        if (TransitionDialog* dialog = self.Get()) dialog->onOpen.Invoke();
    });
}

void TransitionDialog::Close() {
    running.Kill();
    running = ScaleTransition::Close(node(), AnimationSeconds, [self = engine::Handle<TransitionDialog>(this)] {
        TransitionDialog* dialog = self.Get();
        if (dialog == nullptr) return;
        // Raised before the node is switched off, so listeners still find the dialog active.
        dialog->onClose.Invoke();
        dialog->node().SetActive(false);
    });
}

}  // namespace game
