/*
 * Runs a level from set-up to leaving or completion. OnCreate records the camera's size and
 * position, which BackZoom later restores. OnUpdate turns finger input into pan and pinch, steered
 * by isZoom, canZoom, swipeMode and isComplete, while the static HouseController::Lock is set for
 * as long as the player looks closely. Completion arrives through MyEvent::OnCompleteAllPart, and
 * both leaving and completing fade the same cover through FadeCover.
 */
#include "game/building/GameManger.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TimeSpan.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScreenTransition.h"
#include "game/building/BuildingKeys.h"
#include "game/building/CameraRotate.h"
#include "game/building/HouseController.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/economy/Storage.h"
#include "game/levels/Challenge.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UIManager.h"
#include "game/services/AnalyticsMgr.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr std::string_view QuitLevelEvent = "quit_level";
constexpr std::string_view LevelParam = "level";
constexpr std::string_view LeaveResult = "leave";

// Runs done once the fade ends. The tween is handed only its end value and reads its start through
// the getter, so the factor must be set to from first. The lambdas hold a handle because the cover
// may be destroyed during the fade.
void FadeCover(engine::ScreenTransition& cover, float from, float to, float seconds, std::function<void()> done) {
    engine::Handle<engine::ScreenTransition> handle(&cover);
    cover.SetFactor(from);
    engine::Tweens::Float([handle] { return handle ? handle->factor() : 0.0f; },
                          [handle](float value) {
                              if (handle) handle->SetFactor(value);
                          },
                          to,
                          {.duration = seconds,
                           .ease = engine::Ease::OutQuad,
                           .target = engine::Handle<engine::Object>(&cover),
                           .onComplete = std::move(done)});
}

}  // namespace

void GameManger::OnCreate() {
    if (!CheckInstance()) return;
    if (engine::Camera* main = engine::Camera::main()) {
        _camera = main;
        defaultSize = main->orthographicSize;
        if (!camera) camera = &main->node();
    }
    // Kept as a local position, and BackZoom writes it back as one.
    if (engine::Node* rig = camera.Get()) defaultPos = rig->localPosition;
    if (!cameraRotate) cameraRotate = engine::SceneManager::FindAny<CameraRotate>();
    // The orbit camera stays off during assembly; Oncomplete turns it on.
    if (CameraRotate* orbit = cameraRotate.Get()) orbit->SetEnabled(false);
    EnsureWallet();
    canZoom = true;
    StartChallenge();
}

void GameManger::OnEnable() { MyEvent::OnCompleteAllPart.Add(this, &GameManger::Oncomplete); }

void GameManger::OnDisable() { MyEvent::OnCompleteAllPart.Remove(this, &GameManger::Oncomplete); }

// In swipe mode turning is locked from the start and OnUpdate returns before any zoom handling, so
// one-finger panning is all that is left.
void GameManger::OnStart() {
    if (!swipeMode) return;
    canZoom = false;
    HouseController::Lock = true;
}

// Adds a Storage node only when none exists yet, so one already present is kept.
void GameManger::EnsureWallet() {
    if (Storage::Existing() == nullptr) engine::Node::Create(std::string(StorageNodeName)).AddComponent<Storage>();
}

// Does nothing outside challenge levels. A challenge without a world gets the fallback time of 0
// minutes and 5 seconds.
void GameManger::StartChallenge() {
    const LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || levels->type != LevelType::Challenge) return;
    const int minutes = levels->hasWorld() ? levels->world.minute : NoWorldChallengeMinutes;
    const int seconds = levels->hasWorld() ? levels->world.seconds : NoWorldChallengeSeconds;
    Challenge::Create().Init(engine::TimeSpan(0, minutes, seconds));
}

// --- Pan and zoom ---

void GameManger::OnUpdate() {
    MoveObject::ShowDebugReadOut(isDebug);
    const std::vector<engine::Finger> fingers = Use.Select();
    const float pinch = engine::Gestures::PinchScale(fingers);
    const engine::Vec2 delta = engine::Gestures::ScreenDelta(fingers);
    const bool moved = glm::dot(delta, delta) >= NoMoveSquared;
    // Swipe mode pans without isZoom, but only with exactly one finger.
    if (swipeMode) {
        if (moved && fingers.size() == 1 && !isComplete) Pan(delta);
        return;
    }
    // Until the first tutorial's key is stored, pan, pinch and Escape have no effect here.
    if (!engine::Prefs::HasKey(TutorialPrefKey::FirstTutorial)) return;
    if (isZoom && moved && !isComplete) Pan(delta);
    if (pinch != 1.0f && canZoom) ApplyPinch(pinch);
    // Lifting the pointer re-arms the pinch that BackZoom switched off. Otherwise the rest of the
    // same pinch would hide the interface again right after it came back.
    if (engine::Input::pointerUp()) canZoom = true;
    if (engine::Input::keyDown(engine::Key::Escape)) BackZoom();
}

void GameManger::Pan(engine::Vec2 delta) {
    engine::Node* rig = camera.Get();
    const engine::Camera* main = _camera.Get();
    if (rig == nullptr || main == nullptr) return;
    // The step grows with the visible area: in a frame of 0.02 s, k is 0.002 at size 3 and 0.008
    // at size 12, so the picture moves equally far on screen.
    const float k = engine::Time::deltaTime() * main->orthographicSize / PanDivisor;
    rig->SetPosition(rig->position() + rig->rotation() * engine::Vec3(-delta.x * k, -delta.y * k, 0.0f));
}

// A pinch above 1 shrinks the orthographic size and so zooms in; one below 1 zooms out. At size 2,
// the minimum, a pinch of 1.25 is refused while 0.8 widens the view to 2.5.
bool GameManger::ApplyPinch(float pinch) {
    HideInterfaceAndLock();
    engine::Camera* main = _camera.Get();
    if (main == nullptr) return false;
    float& size = main->orthographicSize;
    if (size >= maxSize) {
        size = maxSize;
        // Zooming right out returns to the normal view, but only once the hint has been shown.
        // BackZoom writes the same field that size refers to, so the lines below work on
        // defaultSize.
        if (engine::Prefs::HasKey(GameMangerPrefKey::ZoomHintShown)) BackZoom();
        if (pinch < 1.0f) return false;
    } else if (size <= minSize) {
        size = minSize;
        if (pinch > 1.0f) return false;
    }
    // At a limit the pinch may still turn back towards the other one.
    size /= pinch;
    return true;
}

// Shared by the zoom button and the pinch, where it runs again on each pinching frame. Setting
// isZoom is what lets OnUpdate pan. A configured ui takes precedence over the global instance.
void GameManger::HideInterfaceAndLock() {
    isZoom = true;
    if (UIManager* bars = ui ? ui.Get() : UIManager::Instance()) bars->Hiden();
    HouseController::Lock = true;
}

void GameManger::Zoom() {
    HideInterfaceAndLock();
    CheckAndShowTutorial();
}

void GameManger::BackZoom() {
    if (UIManager* bars = ui ? ui.Get() : UIManager::Instance()) bars->Show();
    isZoom = false;
    HouseController::Lock = false;
    // Stays off until the pointer is next lifted; see OnUpdate.
    canZoom = false;
    if (engine::Camera* main = _camera.Get()) main->orthographicSize = defaultSize;
    if (engine::Node* rig = camera.Get()) rig->localPosition = defaultPos;
}

// Shows the hint once: the stored key blocks later calls, and it is stored even when there is no
// overlay to clone. The same key also enables the automatic return in ApplyPinch.
void GameManger::CheckAndShowTutorial() {
    if (engine::Prefs::HasKey(GameMangerPrefKey::ZoomHintShown)) return;
    if (engine::Node* overlay = tutorial2.Get()) engine::Clone(*overlay, nullptr).SetActive(true);
    engine::Prefs::SetInt(GameMangerPrefKey::ZoomHintShown, 1);
}

// --- Leaving and completing ---

void GameManger::BackToMainMenu() {
    LevelManager* levels = LevelManager::Instance();
    const std::string levelString = levels ? levels->world.levelString : std::string();
    engine::Log::Info(fmt::format(QuitLevelLine, levelString));
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(QuitLevelEvent), {{std::string(LevelParam), levelString}});

    // The fade calls loadMenu half a second later, when this component may be gone, so it goes
    // through a handle and not through this.
    engine::Handle<GameManger> self(this);
    auto loadMenu = [self] {
        if (engine::SceneManager::LoadScene(std::string(MenuScene))) return;
        if (GameManger* level = self.Get()) level->StayInLevel();
    };
    if (engine::ScreenTransition* cover = effect.Get()) {
        // The cover's node is switched off after earlier fades, so it must be active before it can
        // show.
        cover->node().SetActive(true);
        FadeCover(*cover, 0.0f, 1.0f, LeaveFadeSeconds, loadMenu);
    } else {
        loadMenu();
    }

    const Inventory* tray = Inventory::Instance();
    if (levels == nullptr || tray == nullptr) return;
    // A building without parts has nothing to measure progress by.
    const int progress =
        tray->totalItem > 0
            ? static_cast<int>(static_cast<double>(tray->currentItem) / static_cast<double>(tray->totalItem) * 100.0)
            : 0;
    // Progress is a whole percentage, cut and not rounded: 3 of 8 parts give 37. The report does
    // not wait for the fade.
    levels->ReportFinishEvent(tray->totalItem, std::string(LeaveResult), tray->GetSeconds(), progress, tray->hints);
}

void GameManger::StayInLevel() {
    engine::Log::Warning(fmt::format(StayInLevelLine, MenuScene));
    engine::ScreenTransition* cover = effect.Get();
    if (cover == nullptr) return;
    engine::Handle<engine::Node> coverNode(&cover->node());
    // Starts from the cover's present factor so that it doesn't jump, then switches its node off.
    FadeCover(*cover, cover->factor(), 0.0f, LeaveFadeSeconds, [coverNode] {
        if (engine::Node* n = coverNode.Get()) n->SetActive(false);
    });
}

// isComplete stops panning in OnUpdate. The orbit camera is enabled and then aimed, so its spin
// starts from the show side.
void GameManger::Oncomplete() {
    isComplete = true;
    if (CameraRotate* orbit = cameraRotate.Get()) {
        orbit->SetEnabled(true);
        orbit->OnComplete();
    }
    if (HouseController* control = HouseController::Instance()) control->SetEnabled(false);
    // Play continues at normal speed, whatever scale was set during assembly.
    engine::Time::SetTimeScale(1.0f);
    engine::ScreenTransition* cover = effect.Get();
    if (cover == nullptr) return;
    cover->node().SetActive(true);
    engine::Handle<engine::Node> coverNode(&cover->node());
    // The cover is set to full at once, in the same event in which House::BuildDone swaps the
    // models, and then clears over three seconds.
    FadeCover(*cover, 1.0f, 0.0f, CompleteFadeSeconds, [coverNode] {
        if (engine::Node* n = coverNode.Get()) n->SetActive(false);
    });
}

}  // namespace game
