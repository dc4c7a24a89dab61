/*
 * Finds an effect's template by linear scan and returns a copy of the entry.
 */
#include "game/building/ObjectTable.h"

namespace game {

std::optional<ObjectData> ObjectTable::GetData(ObjectType type) const {
    for (const ObjectData& entry : data)
        if (entry.type == type) return entry;
    return std::nullopt;
}

}  // namespace game
