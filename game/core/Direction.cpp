/*
 * Converts facings to and from names and yaw degrees by exact match, without wrapping: a yaw of
 * 360 or -180 gives None.
 */
#include "game/core/Direction.h"

namespace game {

std::string_view DirectionName(Direction direction) {
    switch (direction) {
        case Direction::N: return "N";
        case Direction::W: return "W";
        case Direction::S: return "S";
        case Direction::E: return "E";
        case Direction::None: return "None";
    }
    return "None";
}

std::optional<Direction> DirectionFromName(std::string_view name) {
    // Searching through DirectionName keeps both conversions in step. "None" yields
    // Direction::None, while an unknown name yields nullopt.
    for (Direction d : {Direction::N, Direction::W, Direction::S, Direction::E, Direction::None})
        if (DirectionName(d) == name) return d;
    return std::nullopt;
}

Direction DirectionFromYaw(int yawDegrees) {
    switch (yawDegrees) {
        case 0: return Direction::N;
        case 90: return Direction::W;
        case 180: return Direction::S;
        case 270:
        case -90: return Direction::E;
        default: return Direction::None;
    }
}

}  // namespace game
