#pragma once
// ToggleGroup: keeps at most one of its member toggles on (exactly one unless allowSwitchOff).
// Only active, enabled toggles are members; they join when enabled and leave when disabled. When
// the group starts or is enabled it repairs its state: with no member on (and all-off not allowed)
// the first member is switched on; with several on, all but the first are switched off.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    void OnStart() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

    bool AnyTogglesOn() const;
    /// Members that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* FirstActiveToggle() const;
    /// Switches every member off, even when the group does not allow all-off.
    void SetAllTogglesOff(bool notify = true);
    std::size_t memberCount() const;

    // Scene configuration
    bool allowSwitchOff = false;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// Switches every member but this one off (through their setters).
    void NotifyToggleOn(Toggle& toggle, bool notify);
    void EnsureValidState();
    std::vector<Toggle*> Members() const;

    std::vector<Handle<Toggle>> toggles;
};

}  // namespace engine
