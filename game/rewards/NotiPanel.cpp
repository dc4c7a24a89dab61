/*
 * Listeners run before the panel is activated; an empty panel handle skips only the showing.
 */
#include "game/rewards/NotiPanel.h"

namespace game {

void NotiPanel::Push() {
    onPush.Invoke();
    if (engine::Node* shown = panel.Get()) shown->SetActive(true);
}

}  // namespace game
