#pragma once
// Button: raises onClick when a pointer goes down and comes up on it without dragging in between,
// while the button is active and interactable. Listeners run at the release.

#include "engine/ui/InterfaceEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    void OnPointerClick(const PointerEvent& e) override;
    Component* CloneInto(Node& target) const override;

    InterfaceEvent<> onClick;
};

}  // namespace engine
