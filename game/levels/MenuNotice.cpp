/*
 * Shows one message at a time on a text line and hides it after a delay. Push logs the text and
 * passes it to a notice found in the scenes; Show writes it and restarts the hiding routine.
 */
#include "game/levels/MenuNotice.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

namespace game {

void MenuNotice::Push(const std::string& text) {
    engine::Log::Info(fmt::format(PushLine, text));
    if (MenuNotice* notice = engine::SceneManager::FindAny<MenuNotice>()) notice->Show(text);
}

void MenuNotice::OnStart() {
    // A Show that ran before OnStart keeps its text visible.
    if (!hiding.isRunning()) SetShown(false);
}

void MenuNotice::SetShown(bool shown) {
    if (engine::Text* line = label.Get()) line->SetEnabled(shown);
    if (engine::Node* back = backing.Get()) back->SetActive(shown);
}

void MenuNotice::Show(const std::string& text) {
    last = text;
    engine::Text* line = label.Get();
    if (line == nullptr) return;
    line->text = text;
    SetShown(true);
    // Otherwise the old timer would cut a new text short: shown at 2 s, it would vanish at 2.5 s,
    // not 4.5 s.
    if (hiding.isRunning()) StopRoutine(hiding);
    hiding = StartRoutine(HideLater());
}

bool MenuNotice::IsShown() const {
    const engine::Text* line = label.Get();
    return line != nullptr && line->enabled();
}

engine::Routine MenuNotice::HideLater() {
    co_await engine::SecondsRealtime{ShownSeconds};
    SetShown(false);
}

}  // namespace game
