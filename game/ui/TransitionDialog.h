#pragma once
// TransitionDialog: a panel on its own node that pops open and shrinks closed, raising onOpen once
// it stands and onClose once it is gone. Its cancel button, when it has one, appears only after a
// pause, so a player who taps at once on arrival does not dismiss what was just offered.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InterfaceEvent.h"

namespace engine {
class Node;
}

namespace game {

class TransitionDialog : public engine::Component {
public:
    static constexpr float AnimationSeconds = 0.1f;

    /// Shows the node and pops it open; onOpen follows after 0.1 s.
    void Open();
    /// Shrinks the node over 0.1 s, raises onClose and hides it.
    void Close();

    // Scene configuration
    engine::Handle<engine::Node> cancelButton;
    float time = 1.0f;  // seconds before the cancel button shows
    engine::InterfaceEvent<> onOpen;
    engine::InterfaceEvent<> onClose;

private:
    engine::Tween running;
    engine::Tween cancelDelay;
};

}  // namespace game
