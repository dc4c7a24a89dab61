/*
 * Decides when a tray tab is finished by rescanning its thumbnails after each placement event. The
 * first event gathers the thumbnails into objects, and that list is kept from then on; the first
 * scan that finds none unplaced stops the listening and runs Finish. Init has to bind the content
 * row before that first event, since without a row the list is empty and an empty list counts as
 * complete.
 */
#include "game/building/PartUI.h"

#include "engine/core/Log.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/ui/Toggle.h"
#include "game/building/MoveObject.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelManager.h"
#include "game/services/AnalyticsMgr.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr std::string_view StepCompleteEvent = "step_complete";
constexpr std::string_view LevelParam = "level";
constexpr std::string_view StepParam = "step";
}  // namespace

// Copies just the two scene references; the content row, the gathered thumbnails and the unLock
// callback belong to one tab and start empty in the clone.
engine::Component* PartUI::CloneInto(engine::Node& targetNode) const {
    PartUI& copy = targetNode.AddComponent<PartUI>();
    copy.mask = mask;
    copy.text = text;
    return &copy;
}

void PartUI::RemapReferences(const engine::CloneMap& map) {
    mask = map.Map(mask);
    text = map.Map(text);
}

void PartUI::OnEnable() {
    // A finished tab stays quiet, also when it is shown again.
    if (objects && IsCompleteAlready()) return;
    MyEvent::OnPutObjectComplete.Add(this, &PartUI::OnChangeValue);
    listening = true;
}

void PartUI::OnDisable() { StopListening(); }

void PartUI::Init(engine::Node& content, const std::string& label) {
    _content = &content;
    if (engine::Text* shown = text.Get()) shown->text = label;
    if (engine::Node* finished = mask.Get()) finished->SetActive(false);
}

void PartUI::OnChangeValue() {
    if (!IsCompletePart()) return;
    Finish();
}

bool PartUI::IsCompletePart() {
    if (!objects) {
        objects.emplace();
        if (engine::Node* content = _content.Get())
            for (MoveObject* thumbnail : content->GetComponentsInChildren<MoveObject>(true))
                objects->emplace_back(thumbnail);
    }
    if (!IsCompleteAlready()) return false;
    StopListening();
    return true;
}

// Needs objects to be set, which both callers ensure. A thumbnail that no longer exists does not
// hold the tab back.
bool PartUI::IsCompleteAlready() const {
    for (const engine::Handle<MoveObject>& thumbnail : *objects)
        if (const MoveObject* t = thumbnail.Get(); t && !t->wasPut) return false;
    return true;
}

void PartUI::StopListening() {
    // OnDisable also comes here after a finished tab has already unsubscribed, so the flag keeps
    // the removal from being made twice.
    if (!listening) return;
    MyEvent::OnPutObjectComplete.Remove(this, &PartUI::OnChangeValue);
    listening = false;
}

void PartUI::Finish() {
    if (engine::Text* label = text.Get()) label->color = engine::Color{1, 1, 1, 1};
    if (engine::Node* finished = mask.Get()) finished->SetActive(true);
    if (auto* own = node().GetComponent<engine::Toggle>()) own->interactable = false;
    MyEvent::OnEvent(MyEventType::OnCompletePart);
    if (unLock) unLock();
    // While this flag is set the tab is still marked, announced and its callback run, but no step
    // is logged or reported.
    if (MyEvent::IsInit) return;
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || !levels->hasWorld()) return;
    const int step = TabNumber();
    engine::Log::Info(fmt::format(StepCompleteLine, levels->world.levelString, step));
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(StepCompleteEvent), {{std::string(LevelParam), levels->world.levelString},
                                                                {std::string(StepParam), step}});
}

// Hidden buttons are not counted: with the first of three buttons inactive, the third is number 2.
// If this button is itself inactive, the result is the number of active ones.
int PartUI::TabNumber() const {
    const engine::Node* bar = node().parent();
    if (bar == nullptr) return 1;
    int position = 0;
    for (std::size_t i = 0; i < bar->childCount(); ++i) {
        const engine::Node& button = bar->GetChild(i);
        if (!button.activeInHierarchy()) continue;
        ++position;
        if (&button == &node()) return position;
    }
    return position;
}

}  // namespace game
