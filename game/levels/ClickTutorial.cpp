/*
 * Clones a hint at start and destroys the clone when its toggle is first switched on, remembering
 * that in a preference.
 */
#include "game/levels/ClickTutorial.h"

#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toggle.h"
#include "game/levels/LevelKeys.h"

namespace game {

void ClickTutorial::OnStart() {
    // The key's presence decides, not its value; once it exists, neither clone nor listener is
    // made.
    if (engine::Prefs::HasKey(TutorialPrefKey::ClickHint(key))) return;
    if (engine::Node* templ = hint.Get()) {
        engine::Node& shown = engine::Clone(*templ, parent.Get());
        shown.SetActive(true);
        go = &shown;
    }
    if (engine::Toggle* own = toggle.Get()) own->onValueChanged.AddListener(this, &ClickTutorial::Used);
}

void ClickTutorial::Used(bool isOn) {
    if (!isOn) return;
    if (engine::Node* shown = go.Get()) shown->Destroy();
    engine::Prefs::SetInt(TutorialPrefKey::ClickHint(key), 1);
}

}  // namespace game
