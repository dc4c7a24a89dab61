#pragma once
// The quick road for a building file: RapidJSON's parser, which builds its document in a few
// large blocks instead of a map node for every field, and a walk that fills the model straight
// from it. It takes only a file the checked reader would take without a word and fills the same
// model; at anything else (an unknown field, a value of the wrong type or out of range, a field
// given twice, text that is not JSON) it gives nothing, and the checked reader reads the file and
// names every problem. Reading is most of starting a level from a file.

#include "game/building/BuildingModel.h"

#include <optional>
#include <string_view>

namespace game::detail {

std::optional<BuildingModel> QuickReadBuilding(std::string_view text);

}  // namespace game::detail
