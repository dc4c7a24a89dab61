#pragma once
// CallBackParticle: gives a pooled particle effect back to the object pool once it has played out.

#include "engine/scene/Component.h"

namespace game {

class CallBackParticle : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReturnToPool();
};

}  // namespace game
