/*
 * Hands out effect nodes, treating an instance as free simply because it is inactive. Return just
 * deactivates the node, and Spawn finds it again by scanning its list.
 */
#include "game/building/ObjectPool.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

namespace game {

engine::Node& ObjectPool::Spawn(ObjectType type) {
    const std::optional<ObjectData> entry = objectTable.GetData(type);
    engine::Node* prefab = entry ? entry->prefab.Get() : nullptr;
    if (prefab == nullptr)
        throw engine::InvalidOperation(
            fmt::format("ObjectPool::Spawn: the table has no template of type {0}", static_cast<int>(type)));
    for (const Pooled& pooled : spawned) {
        engine::Node* reused = pooled.instance.Get();
        // Entries whose node was destroyed are passed over but stay in the list.
        if (reused == nullptr || pooled.prefab.Get() != prefab || reused->activeSelf()) continue;
        reused->SetActive(true);
        return *reused;
    }
    engine::Node& copy = engine::Clone(*prefab, nullptr);
    // The template is inactive, so its clone has to be switched on.
    copy.SetActive(true);
    spawned.push_back({entry->prefab, engine::Handle<engine::Node>(&copy)});
    return copy;
}

void ObjectPool::Return(engine::Node& spawnedNode) { spawnedNode.SetActive(false); }

}  // namespace game
