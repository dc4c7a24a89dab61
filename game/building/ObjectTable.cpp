#include "game/building/ObjectTable.h"

namespace game {

std::optional<ObjectData> ObjectTable::GetData(ObjectType) const { return std::nullopt; }
}  // namespace game
