/*
 * Guides a new player through placing a part, scrolling the tray, turning the building and placing
 * the last part. Steps is a coroutine that prepares each step, then suspends until the game's
 * state shows it done. OnUpdate runs beside it and applies the shared lockRect and currentStep to
 * the tray and the hand. Masks and thumbnail locks limit what the player can touch, and a looping
 * hand shows the gesture. A stored key marks the end and keeps the tutorial from running again.
 */
#include "game/levels/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/levels/LevelKeys.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr int Done = 1;

engine::Node* FindWater() { return engine::SceneManager::FindNode(std::string(Tutorial::WaterName)); }

void SetShown(const engine::Handle<engine::Node>& target, bool shown) {
    if (engine::Node* n = target.Get()) n->SetActive(shown);
}

}  // namespace

bool Tutorial::FirstTutorialDone() const { return engine::Prefs::GetInt(TutorialPrefKey::FirstTutorial, 0) == Done; }

void Tutorial::OnStart() {
    // Steps writes this key at its very end, so a tutorial left halfway starts again from step 1.
    // Once the key exists, this object only starts the second tutorial, if that is still due, and
    // removes itself.
    if (engine::Prefs::HasKey(TutorialPrefKey::FirstTutorial)) {
        if (!engine::Prefs::HasKey(TutorialPrefKey::SecondTutorial))
            if (engine::Node* templ = tutorial2.Get()) engine::Clone(*templ, nullptr).SetActive(true);
        SetShown(hand, false);
        if (engine::Node* found = FindWater()) found->SetActive(false);
        node().Destroy();
        return;
    }
    water = FindWater();
    SetShown(canvas, true);
    StartRoutine(Steps());
}

engine::Routine Tutorial::Steps() {
    // The lookups below wait for the end of the frame, so instances that register during this
    // frame are found too.
    co_await engine::EndOfFrame{};
    Inventory* tray = Inventory::Instance();
    if (!rect && tray != nullptr) rect = tray->GetScrollRect(0);
    if (!parent)
        if (engine::ScrollRect* list = rect.Get(); list && list->content) parent = &list->content->node();
    if (!HG) HG = HouseGenerator::Instance();
    HouseGenerator* generator = HG.Get();
    // With no parts to place the routine ends here without storing the key, so the tutorial is
    // tried again next time.
    if (generator == nullptr || generator->ids.empty()) co_return;
    firstPart = generator->ids.front();
    lastPart = generator->ids.back();

    // Step 1: place the first part.
    if (HouseController* control = HouseController::Instance(); control && firstPart)
        if (firstPart->direction != Direction::None) control->SwipeTo(firstPart->direction);
    HouseController::Lock = true;
    ToggleMask(TrayMask);
    if (firstPart) LockItem(*firstPart);
    PlayClip(1);
    currentStep = 1;
    // Despite its name, false is what stops the scrolling: OnUpdate copies this value straight
    // into the tray's `horizontal`.
    lockRect = false;
    co_await engine::Until{[this] { return IsPlaced(firstPart); }};

    // Step 2: scroll the tray to its end.
    SentEvent(1, "move component to the right place");
    SetShown(water, false);
    lockRect = true;
    PlayClip(2);
    currentStep = 2;
    ToggleMask(TrayMask);
    co_await engine::Until{[this] { return rect && rect->horizontalNormalizedPosition() > ScrolledToEnd; }};

    // Step 3: turn the building to face the viewer.
    SentEvent(2, "swipe to find the right component");
    if (engine::ScrollRect* list = rect.Get()) list->SetHorizontalNormalizedPosition(1);
    lockRect = false;
    PlayClip(3);
    ToggleMask(BuildingMask);
    currentStep = 3;
    if (engine::ScrollRect* list = rect.Get()) list->SetHorizontalNormalizedPosition(1);
    HouseController::Lock = false;
    // Facing S is not enough by itself; the turn must also have finished.
    co_await engine::Until{[] {
        const HouseController* control = HouseController::Instance();
        return control != nullptr && control->finishRotate && control->currentDirection == Direction::S;
    }};

    // Step 4: place the last part.
    HouseController::Lock = true;
    SentEvent(3, "rotate to find the right component");
    PlayClip(4);
    ToggleMask(TrayMask);
    if (lastPart) LockItem(*lastPart);
    currentStep = 4;
    co_await engine::Until{[this] { return IsPlaced(lastPart); }};

    // Step 5: the tray is the player's.
    SentEvent(4, "move component to the right place");
    HouseController::Lock = false;
    lockRect = true;
    UnlockAll();
    SetShown(hand, false);
    // The hand's tween loops without end, so hiding the node would not stop it.
    engine::Tweens::KillById(HandTag);
    engine::Prefs::SetInt(TutorialPrefKey::FirstTutorial, Done);
}

// A part that is missing counts as placed, so a wait on it ends instead of holding the tutorial
// forever.
bool Tutorial::IsPlaced(const engine::Handle<ObjectID>& part) const {
    const ObjectID* identity = part.Get();
    return identity == nullptr || identity->unlock;
}

void Tutorial::OnUpdate() {
    if (!FirstTutorialDone()) {
        if (engine::ScrollRect* list = rect.Get()) {
            list->horizontal = lockRect;
            // lockRect stays false from step 3 on, and in step 4 the tray is also put back at its
            // right end on every update.
            if (!lockRect && currentStep == 4) list->SetHorizontalNormalizedPosition(1);
        }
    }
    // In the two dragging steps the hand goes away while the finger is down; in the others it
    // stays. Any release brings it back until the tutorial is stored as done.
    if (engine::Input::pointerDown() && (currentStep == 1 || currentStep == 4)) SetShown(hand, false);
    if (engine::Input::pointerUp() && !FirstTutorialDone()) SetShown(hand, true);
}

// Leaves only the thumbnails with this iD free to move. A thumbnail without an objectId is locked
// as well. Each call sets all of them anew, so step 4 needs no unlocking after step 1.
void Tutorial::LockItem(const ObjectID& id) {
    engine::Node* under = parent.Get();
    if (under == nullptr) return;
    for (MoveObject* thumbnail : under->GetComponentsInChildren<MoveObject>(true))
        thumbnail->SetIsLock(!thumbnail->objectId || thumbnail->objectId->iD != id.iD);
}

void Tutorial::UnlockAll() {
    if (engine::Node* under = parent.Get())
        for (MoveObject* thumbnail : under->GetComponentsInChildren<MoveObject>(true)) thumbnail->SetIsLock(false);
    for (const engine::Handle<engine::Node>& cover : mask) SetShown(cover, false);
}

// Hides the cover at `index` and shows the others, so only that area is left open. An index that
// matches no cover leaves them all shown.
void Tutorial::ToggleMask(int index) {
    for (std::size_t i = 0; i < mask.size(); ++i) SetShown(mask[i], static_cast<int>(i) != index);
}

void Tutorial::SentEvent(int num, const std::string& stepName) {
    engine::Log::Info(fmt::format(SentEventLine, num, stepName));
}

// --- The hand ---

engine::Node* Tutorial::ThumbnailOf(const ObjectID& part) const {
    // Compares iD values, not addresses, so the thumbnail may refer to another ObjectID object
    // than the part does. The first match wins, and null means there is none.
    engine::Node* under = parent.Get();
    if (under == nullptr) return nullptr;
    for (MoveObject* thumbnail : under->GetComponentsInChildren<MoveObject>(true))
        if (thumbnail->objectId && thumbnail->objectId->iD == part.iD) return &thumbnail->node();
    return nullptr;
}

// Turns screen pixels into canvas units: at a scale factor of 1.5, x = 540 becomes 360. Without a
// canvas or a positive factor the point is returned unchanged.
engine::Vec2 Tutorial::HandPointAtScreen(engine::Vec2 screen) const {
    const engine::Node* overlay = canvas.Get();
    const engine::Canvas* own = overlay ? overlay->GetComponent<engine::Canvas>() : nullptr;
    const float scale = own != nullptr && own->scaleFactor() > 0 ? own->scaleFactor() : 1.0f;
    return screen / scale;
}

engine::Vec2 Tutorial::HandPointOver(engine::Node& target) const {
    // The target's centre goes through screen space because the target and the hand may sit under
    // different parents.
    const engine::RectTransform& area = engine::RectTransform::Of(target);
    return HandPointAtScreen(area.LocalToScreen(area.rect().center()));
}

void Tutorial::MoveHand(engine::Vec2 from, engine::Vec2 to) {
    // Killing the old tween first keeps two of them from pulling the hand to different places.
    engine::Tweens::KillById(HandTag);
    engine::Node* handNode = hand.Get();
    if (handNode == nullptr) return;
    handNode->SetActive(true);
    engine::RectTransform* place = &engine::RectTransform::Of(*handNode);
    place->SetAnchoredPosition(from);
    // Restart makes each loop jump back to `from`, so the gesture is always shown in one
    // direction.
    engine::Tweens::To<engine::Vec2>([place] { return place->anchoredPosition(); },
                                     [place](const engine::Vec2& p) { place->SetAnchoredPosition(p); }, to,
                                     {.duration = HandSeconds,
                                      .ease = engine::Ease::InOutSine,
                                      .loops = -1,
                                      .loopType = engine::LoopType::Restart,
                                      .tag = std::string(HandTag),
                                      .target = engine::Handle<engine::Object>(handNode)});
}

void Tutorial::PlayClip(int clip) {
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    const engine::Vec2 middle = HandPointAtScreen(screen * 0.5f);
    // Clips 1 and 4 start at a part's thumbnail and end in the middle of the screen. If the
    // thumbnail isn't found, the hand keeps its earlier motion.
    const ObjectID* part = clip == 1 ? firstPart.Get() : clip == 4 ? lastPart.Get() : nullptr;
    if (part != nullptr) {
        if (engine::Node* thumbnail = ThumbnailOf(*part)) MoveHand(HandPointOver(*thumbnail), middle);
        return;
    }
    if (clip == 2) {
        // On a screen 1080 wide and 1920 high, at scale 1, the hand goes from x = 864 to x = 270
        // at y = 153.6.
        const engine::Vec2 trayRight = HandPointAtScreen({screen.x * 0.8f, screen.y * 0.08f});
        const engine::Vec2 trayLeft = HandPointAtScreen({screen.x * 0.25f, screen.y * 0.08f});
        MoveHand(trayRight, trayLeft);
    } else if (clip == 3) {
        // A swipe across the building, finger moving left.
        const engine::Vec2 reach(HandPointAtScreen({screen.x * 0.25f, 0.0f}).x, 0.0f);
        MoveHand(middle + reach, middle - reach);
    }
}

}  // namespace game
