// Inventory: hints and placing parts by themselves.

#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/AutoFill.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"

#include <string>

namespace game {

namespace {

/// The first spot of the generator's list with that identifier that can be hinted.
ObjectID* HintableSpot(int id) {
    HouseGenerator* generator = HouseGenerator::Instance();
    if (generator == nullptr) return nullptr;
    // canShowTip is tested inside the scan, so a spot that cannot be hinted is passed over and a
    // later spot with the same iD can still be returned.
    for (const engine::Handle<ObjectID>& listed : generator->ids)
        if (ObjectID* identity = listed.Get(); identity && identity->iD == id && identity->canShowTip) return identity;
    return nullptr;
}

}  // namespace

void Inventory::HidenTip() {
    if (ObjectID* tip = currentTip.Get()) tip->HidenTip();
    currentTip.Reset();
    if (MoveObject* thumbnail = currentTipUi.Get()) thumbnail->StopLinear();
    currentTipUi.Reset();
    if (AutoFill* button = autoFill.Get()) button->node().SetActive(false);
}

// Relies on one list being active at a time; if several were, the earliest in parents would win.
engine::Node* Inventory::ShownRow() const {
    for (const engine::Handle<engine::Node>& list : parents)
        if (list && list->activeSelf()) return ContentRow(*list);
    return nullptr;
}

void Inventory::GetTip() {
    engine::Node* row = ShownRow();
    if (row == nullptr) return;
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        engine::Node& thumbnail = row->GetChild(i);
        auto* move = thumbnail.GetComponent<MoveObject>();
        const CardIdentity* copy = move && move->objectId ? &*move->objectId : nullptr;
        // Children without a recorded identity and cards already switched off after their
        // placement are passed over.
        if (copy == nullptr || !thumbnail.activeSelf()) continue;
        engine::Log::Info(std::to_string(copy->iD));
        // The last hint's ghost and pulse end before the next one is looked for.
        if (ObjectID* shown = currentTip.Get()) shown->HidenTip();
        if (MoveObject* pulsing = currentTipUi.Get()) pulsing->StopLinear();
        ObjectID* spot = HintableSpot(copy->iD);
        // A card with no hintable spot leaves currentTip empty and the search moves on to the next
        // card; hints goes up only once a spot is found.
        currentTip = spot;
        if (spot == nullptr) continue;

        ++hints;
        currentTipUi = move;
        if (auto* list = row->parent() ? row->parent()->parent() : nullptr)
            if (auto* view = list->GetComponent<engine::ScrollRect>())
                view->SetHorizontalNormalizedPosition(NormalizedPosition(thumbnail));
        // The ghost appears from the turn's callback, by which time the spot may be gone, so the
        // callback holds a handle instead of the pointer.
        engine::Handle<ObjectID> ghostAt(spot);
        if (HouseController* control = HouseController::Instance()) {
            control->SwipeTo(move->SpotFacing(*spot), [ghostAt] {
                if (ObjectID* shownSpot = ghostAt.Get()) shownSpot->ShowTip();
            });
        } else {
            spot->ShowTip();
        }
        // Passing true makes the pulse repeat until StopLinear, which HidenTip or the next hint
        // calls.
        move->LinearColor(true);
        if (AutoFill* button = autoFill.Get()) {
            button->node().SetActive(true);
            button->Init([self = engine::Handle<Inventory>(this), hinted = engine::Handle<MoveObject>(move)] {
                if (MoveObject* thumbnailToPut = hinted.Get()) thumbnailToPut->AutoPut({});
                if (Inventory* tray = self.Get()) tray->HidenTip();
            });
        }
        return;
    }
}

MoveObject* Inventory::FirstAutoPut() const {
    engine::Node* row = ShownRow();
    if (row == nullptr) return nullptr;
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        engine::Node& thumbnail = row->GetChild(i);
        if (!thumbnail.activeSelf()) continue;
        // wasPut is checked besides the active flag because a card stays active while its copy is
        // still flying to the spot.
        if (auto* move = thumbnail.GetComponent<MoveObject>(); move && !move->wasPut && move->CanAutoPut()) return move;
    }
    return nullptr;
}

void Inventory::GetItem() { PlaceNext(true); }

void Inventory::PutItem() { PlaceNext(false); }

// With `chain`, each landing calls GetItem, which looks up the shown row again, so the run follows
// the tray to another tab. It ends when no card qualifies or the building is complete.
void Inventory::PlaceNext(bool chain) {
    if (isComplete) {
        engine::Time::SetTimeScale(1.0f);
        return;
    }
    MoveObject* next = FirstAutoPut();
    if (next == nullptr) return;
    if (!chain) {
        next->AutoPut({});
        return;
    }
    next->AutoPut([self = engine::Handle<Inventory>(this)] {
        if (Inventory* tray = self.Get()) tray->GetItem();
    });
}

void Inventory::GetAllItem() { StartRoutine(PlaceAll()); }

engine::Routine Inventory::PlaceAll() {
    while (true) {
        if (isComplete) {
            engine::Time::SetTimeScale(1.0f);
            co_return;
        }
        // While no list is active the routine waits a frame instead of ending, so a gap between
        // two tabs does not stop the run.
        if (ShownRow() == nullptr) {
            co_await engine::NextFrame{};
            continue;
        }
        MoveObject* next = FirstAutoPut();
        if (next == nullptr) co_return;
        next->AutoPut(
            [self = engine::Handle<Inventory>(this)] {
                if (Inventory* tray = self.Get()) tray->GetItem();
            },
            false);
        // The next card starts while earlier ones may still be in the air. This overload of
        // AutoPut sets wasPut before it returns, so the next search does not pick the same card
        // again.
        co_await engine::Seconds{AllItemSeconds};
    }
}

}  // namespace game
