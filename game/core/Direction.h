#pragma once
// The facing of a part or a building section about the vertical axis, in whole degrees of yaw.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Facings are signed degrees: E is -90, never 270.
enum class Direction : int32_t { N = 0, W = 90, S = 180, E = -90, None = -1 };

/// "N", "W", "S", "E" or "None".
std::string_view DirectionName(Direction direction);
std::optional<Direction> DirectionFromName(std::string_view name);
/// The facing of a yaw read back in [0, 360): 270 becomes E; anything else not a quarter turn is None.
Direction DirectionFromYaw(int yawDegrees);

}  // namespace game
