#pragma once
// NotiPanel: the panel that tells the player a purchase went through; one a scene.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Node.h"
#include "game/core/SceneSingleton.h"

namespace game {

class NotiPanel : public SceneSingleton<NotiPanel> {
public:
    /// Tells onPush, then shows the panel.
    void Push();

    // Scene configuration
    engine::Handle<engine::Node> panel;
    engine::Event<> onPush;
};

}  // namespace game
