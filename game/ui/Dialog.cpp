/*
 * Opens and closes a panel with scale tweens and keeps an action for a later Invoke. The closing
 * flag marks a panel that is still active but on its way out, so IsOpen can tell the two apart.
 * OpenPanel and ClosePanel treat a node alike whether or not it carries a dialog.
 */
#include "game/ui/Dialog.h"

#include "engine/scene/Node.h"
#include "game/ui/ScaleTransition.h"
#include "game/ui/TransitionDialog.h"

#include <utility>

namespace game {

void Dialog::OnCreate() {
    if (isInstance) instance = engine::Handle<Dialog>(this);
    if (engine::Node* shown = panel.Get()) shown->SetActive(false);
}

// Lets go of whatever the action captured; Invoke then does nothing until another action is set.
void Dialog::OnDisable() { action = nullptr; }

void Dialog::Register(std::function<void()> kept) {
    action = std::move(kept);
    Open();
}

void Dialog::Open() {
    engine::Node* shown = panel.Get();
    if (shown == nullptr) return;
    // Stops a shrink still under way, whose end would hide the panel being opened.
    running.Kill();
    closing = false;
    shown->SetActive(true);
    running = ScaleTransition::Open(*shown, AnimationSeconds, {}, engine::Ease::Linear);
}

void Dialog::Close() {
    engine::Node* shown = panel.Get();
    // A repeated Close must not restart the shrink.
    if (shown == nullptr || !shown->activeSelf() || closing) return;
    running.Kill();
    closing = true;
    running = ScaleTransition::Close(
        *shown, AnimationSeconds,
        [self = engine::Handle<Dialog>(this)] {
            // The tween ends later, when the dialog may be gone, hence the handle.
            Dialog* dialog = self.Get();
            if (dialog == nullptr) return;
            dialog->closing = false;
            if (engine::Node* hidden = dialog->panel.Get()) hidden->SetActive(false);
        },
        engine::Ease::Linear);
}

void Dialog::Invoke() {
    if (action) action();
}

bool Dialog::IsOpen() const {
    const engine::Node* shown = panel.Get();
    return shown != nullptr && shown->activeSelf() && !closing;
}

void OpenPanel(engine::Node& node) {
    if (auto* dialog = node.GetComponent<TransitionDialog>()) {
        dialog->Open();
        return;
    }
    // A dialog that drives some other node does not count, since opening it would not show this
    // one.
    if (auto* dialog = node.GetComponent<Dialog>(); dialog != nullptr && dialog->panel.Get() == &node) {
        dialog->Open();
        return;
    }
    node.SetActive(true);
}

void ClosePanel(engine::Node& node) {
    if (auto* dialog = node.GetComponent<TransitionDialog>()) {
        dialog->Close();
        return;
    }
    if (auto* dialog = node.GetComponent<Dialog>(); dialog != nullptr && dialog->panel.Get() == &node) {
        dialog->Close();
        return;
    }
    node.SetActive(false);
}

}  // namespace game
