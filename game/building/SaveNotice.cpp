/*
 * One label and one routine handle carry the state: Show starts a wait that later hides the label,
 * and both OnStart and a repeated Show look at the handle to see whether a wait is running.
 */
#include "game/building/SaveNotice.h"

#include "game/localization/Translation.h"

#include <string>

namespace game {

void SaveNotice::OnStart() {
    // A Show made before OnStart already has its wait running, so the line stays visible.
    if (engine::Text* line = label.Get(); line && !hiding.isRunning()) line->SetEnabled(false);
}

void SaveNotice::Show() {
    engine::Text* line = label.Get();
    if (line == nullptr) return;
    line->text = Translation::Get(PhraseKey, ProgressNotSavedText);
    line->SetEnabled(true);
    // Left running, the earlier wait would hide the line before the new time is up.
    if (hiding.isRunning()) StopRoutine(hiding);
    hiding = StartRoutine(HideLater());
}

bool SaveNotice::IsShown() const {
    const engine::Text* line = label.Get();
    return line != nullptr && line->enabled();
}

engine::Routine SaveNotice::HideLater() {
    co_await engine::SecondsRealtime{ShownSeconds};
    if (engine::Text* line = label.Get()) line->SetEnabled(false);
}

}  // namespace game
