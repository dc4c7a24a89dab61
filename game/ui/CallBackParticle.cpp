/*
 * Waits for the particle effect on its own node to stop, then returns that node to ObjectPool; the
 * listener is removed on disable, so enabling again does not double it.
 */
#include "game/ui/CallBackParticle.h"

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Node.h"
#include "game/building/ObjectPool.h"

namespace game {

void CallBackParticle::OnEnable() {
    if (auto* effect = node().GetComponent<engine::ParticleEffect>())
        effect->stopped.Add(this, &CallBackParticle::ReturnToPool);
}

void CallBackParticle::OnDisable() {
    if (auto* effect = node().GetComponent<engine::ParticleEffect>())
        effect->stopped.Remove(this, &CallBackParticle::ReturnToPool);
}

void CallBackParticle::ReturnToPool() { ObjectPool::Return(node()); }

}  // namespace game
