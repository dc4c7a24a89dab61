/*
 * Keeps a toggle's value and its group membership in step. A change of value goes through Set,
 * where the group switches the other members off before this toggle notifies; a change of group,
 * or being enabled, goes through JoinGroup.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Set(bool value, bool notify) {
    if (on == value) return;
    on = value;
    ToggleGroup* g = toggleGroup.Get();
    if (g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (on || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            // The value is in place before the group acts, so that the other members, running
            // Set(false), find one member on and stay off.
            on = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* newGroup) { JoinGroup(newGroup, true); }

void Toggle::JoinGroup(ToggleGroup* newGroup, bool storeGroup) {
    if (ToggleGroup* old = toggleGroup.Get()) old->Unregister(*this);
    if (storeGroup) toggleGroup = newGroup;
    if (newGroup == nullptr || !isActiveAndEnabled()) return;
    // Registered first, so that AnyTogglesOn counts this toggle while the others are switched off.
    newGroup->Register(*this);
    if (on) newGroup->NotifyToggleOn(*this, true);
}

void Toggle::OnEnable() { JoinGroup(toggleGroup.Get(), false); }

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = toggleGroup.Get()) g->Unregister(*this);
}

void Toggle::OnPointerClick(const PointerEvent& /*e*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!on);
}

}  // namespace engine
