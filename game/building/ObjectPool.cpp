#include "game/building/ObjectPool.h"
#include "engine/scene/Node.h"

namespace game {

engine::Node& ObjectPool::Spawn(ObjectType) { return node(); }
void ObjectPool::Return(engine::Node&) {}
}  // namespace game
