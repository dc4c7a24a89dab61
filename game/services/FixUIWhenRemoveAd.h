#pragma once
// FixUIWhenRemoveAd: gives the room kept for the banner back to a panel once the advertisements
// are removed.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class FixUIWhenRemoveAd : public engine::Component {
public:
    void OnCreate() override;

    engine::Handle<engine::RectTransform> rect;
};

}  // namespace game
