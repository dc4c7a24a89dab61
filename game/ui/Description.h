#pragma once
// Description: the info panel of the building being played. It shows the building's name and, when
// the panel has no text of its own, the building's description in the player's language.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class Description : public engine::Component {
public:
    void OpenDescription();

    // Scene configuration
    engine::Handle<engine::Text> fromText;
    engine::Handle<engine::Text> toText;
    engine::Handle<engine::Text> tile;
};

}  // namespace game
