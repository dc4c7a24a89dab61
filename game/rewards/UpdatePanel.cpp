/*
 * One routine, started with the component, either shows the loading text and ends, or asks for the
 * connection state and keeps the panel up until connected is set.
 */
#include "game/rewards/UpdatePanel.h"

#include "engine/storage/Prefs.h"
#include "game/services/AdManager.h"

namespace game {

void UpdatePanel::OnStart() { StartRoutine(Gate()); }

void UpdatePanel::SetText(std::string_view value) {
    if (engine::Text* label = text.Get()) label->text = std::string(value);
}

engine::Routine UpdatePanel::Gate() {
    if (engine::Prefs::HasKey(version)) {
        SetText(LoadingText);
        co_return;
    }
    SetText(CheckingText);
    // The answer may come after this component is gone, so the callback holds a handle and checks
    // it before touching anything.
    if (AdManager* ads = AdManager::Instance())
        ads->CheckInternetStatus([self = engine::Handle<UpdatePanel>(this)](bool online) {
            UpdatePanel* gate = self.Get();
            if (gate == nullptr) return;
            if (online)
                gate->connected = true;
            else
                gate->SetText(FailedText);
        });
    if (engine::Node* shown = panel.Get()) shown->SetActive(true);
    co_await engine::Until{[this] { return connected; }};
    if (engine::Node* shown = panel.Get()) shown->SetActive(false);
    co_await engine::NextFrame{};
}

}  // namespace game
