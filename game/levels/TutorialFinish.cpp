/*
 * Listens for the completed building while enabled, adding and removing the same handler in pairs,
 * and writes the first tutorial's flag when it fires.
 */
#include "game/levels/TutorialFinish.h"

#include "engine/storage/Prefs.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"

namespace game {

void TutorialFinish::OnEnable() { MyEvent::OnCompleteAllPart.Add(this, &TutorialFinish::MarkFinished); }

void TutorialFinish::OnDisable() { MyEvent::OnCompleteAllPart.Remove(this, &TutorialFinish::MarkFinished); }

void TutorialFinish::MarkFinished() { engine::Prefs::SetInt(TutorialPrefKey::FirstTutorial, FinishedValue); }

}  // namespace game
