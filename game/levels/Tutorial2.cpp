/*
 * Runs a fixed script of zoom, move and back steps as one routine that sleeps until the fingers or
 * the shared HouseController::Lock show that a step was done. The routine sets the lock itself and
 * waits for other code to clear it. The finished flag is stored after that, so a tutorial cut
 * short is not marked.
 */
#include "game/levels/Tutorial2.h"

#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/building/HouseController.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/Tutorial.h"

namespace game {

namespace {

std::vector<engine::Finger> AllFingers() {
    return engine::FingerFilter{.ignoreStartedOverGui = false, .requiredCount = 0}.Select();
}

}  // namespace

void Tutorial2::OnStart() { StartRoutine(Steps()); }

engine::Component* Tutorial2::CloneInto(engine::Node& target) const {
    Tutorial2& copy = target.AddComponent<Tutorial2>();
    copy.layer = layer;
    copy.mask = mask;
    return &copy;
}

// The copied handles still name the template's nodes; without this step the copy would switch the
// template's layers instead of its own.
void Tutorial2::RemapReferences(const engine::CloneMap& map) {
    for (engine::Handle<engine::Node>& shown : layer) shown = map.Map(shown);
    mask = map.Map(mask);
}

engine::Routine Tutorial2::Steps() {
    HouseController::Lock = true;
    if (engine::Node* cover = mask.Get()) cover->SetActive(true);
    ToggleLayer(ZoomLayer);
    co_await engine::Until{[] { return engine::Gestures::PinchScale(AllFingers()) != 1.0f; }};

    Tutorial::SentEvent(1, "zoom");
    ToggleLayer(WellDoneLayer);
    co_await engine::Seconds{WellDoneSeconds};

    ToggleLayer(MoveLayer);
    // A release has to come first, so fingers still down from the pinch do not pass as the drag.
    co_await engine::Until{[] { return engine::Input::pointerUp(); }};
    co_await engine::Until{[] {
        const engine::Vec2 moved = engine::Gestures::ScreenDelta(AllFingers());
        return moved.x * moved.x + moved.y * moved.y >= NoMoveSquared;
    }};

    Tutorial::SentEvent(2, "move");
    if (engine::Node* cover = mask.Get()) cover->SetActive(false);
    ToggleLayer(WellDoneLayer);
    co_await engine::Seconds{WellDoneSeconds};

    ToggleLayer(BackLayer);
    co_await engine::Until{[] { return !HouseController::Lock; }};

    Tutorial::SentEvent(3, "back to play view");
    // No layer has index -1, so this hides them all.
    ToggleLayer(-1);
    engine::Prefs::SetInt(TutorialPrefKey::SecondTutorial, 1);
}

void Tutorial2::ToggleLayer(int index) {
    for (std::size_t i = 0; i < layer.size(); ++i)
        if (engine::Node* shown = layer[i].Get()) shown->SetActive(static_cast<int>(i) == index);
}

}  // namespace game
