#pragma once
// Toggle: an on/off control, optionally one of a ToggleGroup (a tab bar). Setting the value to
// what it already is does nothing. Otherwise the value is stored; if the toggle and its group are
// both active and enabled and the toggle is now on (or it is off but the group allows no all-off
// and no other member is on), the toggle is held on and the group switches every other member off
// through their own setters, so they notify first; then this toggle notifies its value. A press
// flips an interactable toggle; code can switch any toggle.

#include "engine/core/Handle.h"
#include "engine/ui/InterfaceEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return on; }
    void SetIsOn(bool value) { Set(value, true); }
    /// As SetIsOn, but neither this toggle nor the members the group switches off notify.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return toggleGroup.Get(); }
    /// Joins the group (leaving the previous one); an active toggle that is on switches the other
    /// members off at once.
    void SetGroup(ToggleGroup* newGroup);

    void OnEnable() override;
    Component* CloneInto(Node& target) const override;
    void RemapReferences(const CloneMap& map) override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent& e) override;

    InterfaceEvent<bool> onValueChanged;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void JoinGroup(ToggleGroup* newGroup, bool storeGroup);

    bool on = false;
    Handle<ToggleGroup> toggleGroup;
};

}  // namespace engine
