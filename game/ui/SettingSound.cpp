/*
 * Ties a toggle to one stored preference and to the sound manager: starting reads the value, shows
 * and applies it, and later changes go through Apply.
 */
#include "game/ui/SettingSound.h"

#include "engine/storage/Prefs.h"
#include "engine/ui/Toggle.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UiKeys.h"

namespace game {

void SettingSound::OnStart() {
    path = std::string(type == Type::Music ? SoundPrefKey::Music : SoundPrefKey::Vfx);
    engine::Toggle* control = toggle.Get();
    if (control == nullptr) return;
    const bool on = engine::Prefs::GetInt(path, SoundPrefKey::OnWhenAbsent) == 1;
    control->SetIsOnWithoutNotify(on);
    Apply(on);
    control->onValueChanged.AddListener(this, &SettingSound::Apply);
    // Stays false when OnStart returns early, so OnDestroy removes only a listener that was added.
    listening = true;
}

void SettingSound::OnDestroy() {
    if (engine::Toggle* control = toggle.Get(); control && listening)
        control->onValueChanged.RemoveListener(this, &SettingSound::Apply);
}

// The toggle means on and the manager means mute, hence the negation.
void SettingSound::Apply(bool on) {
    if (SoundManager* sound = SoundManager::Instance()) {
        if (type == Type::Music) {
            sound->SetMuteMusic(!on);
        } else {
            sound->SetMuteSfx(!on);
        }
    }
    engine::Prefs::SetInt(path, on ? 1 : 0);
}

}  // namespace game
