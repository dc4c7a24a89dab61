/*
 * Puts statics and singletons back to their starting values in two scopes, the full reset running
 * the level reset first.
 */
#include "game/levels/SharedState.h"

#include "game/building/HouseController.h"
#include "game/building/MoveObject.h"
#include "game/capture/PictureShelf.h"
#include "game/capture/ScreenShot.h"
#include "game/core/MyEvent.h"
#include "game/core/SceneSingleton.h"
#include "game/levels/ListWorld.h"
#include "game/levels/LoadingScene.h"
#include "game/localization/Translation.h"
#include "game/localization/TranslationTime.h"
#include "game/services/PurchaseManager.h"
#include "game/services/ReportEvent.h"

namespace game {

void ResetLevelState() {
    MyEvent::ClearAll();
    MoveObject::ResetShared();
    // The tutorial holds this static lock during several of its steps, so a level left in the
    // middle of one would pass it on to the next.
    HouseController::Lock = false;
}

void ResetSharedState() {
    ResetLevelState();
    MyEvent::Reset();
    SceneSingletons::ResetAll();
    ListWorld::ResetShared();
    TrackingPrompt::ResetShared();
    ReportEvent::DebugLog = true;
    Translation::Reset();
    TranslationTime::ResetPatterns();
    PurchaseManager::ResetInstance();
    PictureShelf::Reset();
    ScreenShot::Reset();
}

}  // namespace game
