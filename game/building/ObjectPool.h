#pragma once
// ObjectPool: spawns the level's effects (the build puff where a part lands) from its table,
// reusing instances that were handed back.

#include "engine/core/Handle.h"
#include "game/building/ObjectTable.h"
#include "game/core/SceneSingleton.h"

#include <vector>

namespace engine {
class Node;
}

namespace game {

class ObjectPool : public SceneSingleton<ObjectPool> {
public:
    /// An active instance of the type's template, with no parent; the caller places it.
    /// engine::InvalidOperation when the table has no template of that type.
    engine::Node& Spawn(ObjectType type);
    /// Hides an instance; the next Spawn of its template shows it again instead of cloning.
    static void Return(engine::Node& spawnedNode);

    // Scene configuration
    ObjectTable objectTable;

private:
    struct Pooled {
        engine::Handle<engine::Node> prefab;
        engine::Handle<engine::Node> instance;
    };
    std::vector<Pooled> spawned;
};

}  // namespace game
