/*
 * Turns one building section by quarter turns and keeps the facing it settles on. OnUpdate notes
 * where a press starts, a drag past the range calls Rotate, and the end of the tween calls
 * OnComplete, which reads the facing back from the node and frees the next turn. finishRotate
 * holds off a second swipe during a tween, isDone holds swipes off while a part is being put in
 * place, and Lock stops swipes on all controls. SwipeTo and SnapTo serve callers that name a
 * facing.
 */
#include "game/building/HouseController.h"

#include "engine/core/Rotation.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/building/Inventory.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelManager.h"

#include <cmath>
#include <utility>

namespace game {

bool HouseController::Lock = false;

namespace {

constexpr int32_t SwipeRangePixels = 100;
constexpr int FullTurn = 360;
constexpr int StoredAsEast = 270;

/// A yaw in whole degrees as a facing: 270 is kept as -90 (E).
Direction FacingOfYaw(float yawDegrees) {
    const int whole = static_cast<int>(yawDegrees);  // truncated, as the facing is read back
    return static_cast<Direction>(whole == StoredAsEast ? static_cast<int>(Direction::E) : whole);
}

}  // namespace

void HouseController::OnCreate() {
    if (const LevelManager* level = LevelManager::Existing(); level && level->isPreview)
        SetEnabled(false);
    Lock = false;
    // Replaces the range configured in the scene, so the swipe length is tuned in the constant.
    range = SwipeRangePixels;
    // The handlers act on the control that is current when the event comes, not on this one.
    putObjectSuccess = [] {
        if (HouseController* current = Instance()) current->isDone = true;
    };
    startPutObject = [] {
        if (HouseController* current = Instance()) current->isDone = false;
    };
    // Because the handlers go through Instance, a subscribed control also sets isDone on a current
    // control that is not subscribed itself.
    if (hasEvent) {
        MyEvent::OnPutObjectComplete.Add(this, &HouseController::PutObjectSuccess);
        MyEvent::OnStartPutObject.Add(this, &HouseController::StartPutObject);
    }
}

// Disabling a control does not clear the handle: it stays current until another one is enabled.
void HouseController::OnEnable() { SetInstance(this); }

void HouseController::OnStart() {
    isDone = true;
    canRotate = true;
    // The section starts at whatever facing the generator left it (the last facing it drew), so the
    // facing a drop is compared against is read from the section itself, not assumed to be N.
    OnComplete();
}

void HouseController::OnUpdate() {
    if (engine::Gestures::fingers().size() > 1 || !isDone || engine::Gestures::guiInUse()) return;
    const engine::Vec2 pointer = engine::Input::pointerPosition();
    if (engine::Input::pointerDown()) {
        oldPos = pointer;
        newPos = pointer;
        // A press that begins on the interface cannot turn the section, even if it is dragged off;
        // the release arms swiping again.
        canRotate = !engine::EventSystem::IsPointerOverInterface(fingerID);
    }
    if (engine::Input::pointerHeld() && canRotate && finishRotate) {
        if (Lock) return;
        newPos = pointer;
        // Positive when the pointer moved left: pressed at 500 and now at 390 gives 110, past a
        // range of 100, so Rotate(true) adds a quarter turn.
        const float dx = oldPos.x - pointer.x;
        if (dx > static_cast<float>(range) || dx < -static_cast<float>(range)) {
            canRotate = false;  // one turn per press
            Rotate(dx > static_cast<float>(range));
        }
    }
    if (engine::Input::pointerUp()) canRotate = true;
}

void HouseController::SwipeTo(Direction direction, std::function<void()> complete) {
    // The target facing is stored before the tween starts; OnComplete later replaces it with what
    // the node shows.
    currentDirection = direction;
    finishRotate = false;
    const engine::Vec3 angles = node().eulerAngles();
    engine::Tweens::RotateEuler(
        node(), engine::Vec3(angles.x, static_cast<float>(direction), angles.z),
        {.duration = duration,
         .ease = engine::Ease::Linear,
         .onComplete = [self = engine::Handle<HouseController>(this), done = std::move(complete)] {
             // The control may be gone when the tween ends, hence the handle. The caller's
             // callback runs either way, after the facing has been read back.
             if (HouseController* control = self.Get()) control->OnComplete();
             if (done) done();
         }});
}

// Clears pitch and roll too, and leaves currentDirection as it was until OnComplete reads the
// node.
void HouseController::SnapTo(Direction direction) {
    node().SetRotation(engine::EulerRotation(0.0f, static_cast<float>(direction), 0.0f));
}

void HouseController::Rotate(bool back) {
    if (Inventory* tray = engine::SceneManager::FindAny<Inventory>()) tray->HidenTip();
    finishRotate = false;
    const engine::Vec3 angles = node().eulerAngles();
    const float yaw = back ? angles.y + static_cast<float>(snapValue) : angles.y - static_cast<float>(snapValue);
    engine::Tweens::RotateEuler(node(), engine::Vec3(angles.x, yaw, angles.z),
                                {.duration = duration,
                                 .ease = engine::Ease::Linear,
                                 .onComplete = [self = engine::Handle<HouseController>(this)] {
                                     if (HouseController* control = self.Get()) control->OnComplete();
                                 }});
    // Names the facing being turned to while currentDirection keeps the old one: a back turn from
    // 180 gives 270, stored here as E when the tween starts.
    rawDirection = FacingOfYaw(std::trunc(yaw));
}

void HouseController::OnComplete() {
    // fmod keeps the sign, so a yaw of -90 needs the added full turn to become 270, which
    // FacingOfYaw stores as E; 450 becomes 90.
    float yaw = std::fmod(node().eulerAngles().y, static_cast<float>(FullTurn));
    if (yaw < 0) yaw += static_cast<float>(FullTurn);
    currentDirection = FacingOfYaw(yaw);
    finishRotate = true;
}

void HouseController::PutObjectSuccess() {
    if (putObjectSuccess) putObjectSuccess();
}

void HouseController::StartPutObject() {
    if (startPutObject) startPutObject();
}

}  // namespace game
