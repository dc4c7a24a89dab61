#pragma once
// ObjectTable: the templates the pool spawns, one per kind of effect. ObjectType names the kinds.

#include "engine/core/Handle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Node;
}

namespace game {

enum class ObjectType : int32_t { VfxBuild = 0 };  // the puff played where a part lands

struct ObjectData {
    ObjectType type = ObjectType::VfxBuild;
    engine::Handle<engine::Node> prefab;  // inactive template node
};

struct ObjectTable {
    std::vector<ObjectData> data;

    /// The first entry of that type, or none.
    std::optional<ObjectData> GetData(ObjectType type) const;
};

}  // namespace game
