/*
 * Holds the members as handles and works on snapshots of those that still exist, so a listener
 * that joins or leaves during a switch does not disturb the loop. Values change through the
 * toggles' own setters, and Toggle::Set in turn asks the group whether any member is still on.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> members;
    members.reserve(toggles.size());
    for (const Handle<Toggle>& handle : toggles)
        if (Toggle* toggle = handle.Get()) members.push_back(toggle);
    return members;
}

std::size_t ToggleGroup::memberCount() const { return Members().size(); }

bool ToggleGroup::AnyTogglesOn() const {
    const std::vector<Toggle*> members = Members();
    return std::any_of(members.begin(), members.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> active = Members();
    std::erase_if(active, [](const Toggle* t) { return !t->isOn(); });
    return active;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    const std::vector<Toggle*> active = ActiveToggles();
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keptAllowSwitchOff = allowSwitchOff;
    // While this is true, Toggle::Set lets the last member go off; otherwise that member would
    // turn itself back on.
    allowSwitchOff = true;
    for (Toggle* toggle : Members()) toggle->Set(false, notify);
    allowSwitchOff = keptAllowSwitchOff;
}

void ToggleGroup::Register(Toggle& toggle) {
    const bool known =
        std::any_of(toggles.begin(), toggles.end(), [&](const Handle<Toggle>& h) { return h.Get() == &toggle; });
    if (!known) toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Handles that no longer lead to a toggle are dropped in the same pass.
    std::erase_if(toggles, [&](const Handle<Toggle>& h) { return !h || h.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* other : Members()) {
        if (other == &toggle) continue;
        other->Set(false, notify);
    }
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> members = Members();
    if (!allowSwitchOff && !AnyTogglesOn() && !members.empty()) {
        members.front()->SetIsOn(true);
        NotifyToggleOn(*members.front(), true);
    }
    const std::vector<Toggle*> active = ActiveToggles();
    // The first stays on, so the rest can go off even when all-off is not allowed: with A, B and C
    // on, B and C are switched off.
    for (std::size_t i = 1; i < active.size(); ++i) active[i]->SetIsOn(false);
}

}  // namespace engine
