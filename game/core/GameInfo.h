#pragma once
// The game's name and version as shown to players and written in logs.

#include <string_view>

namespace game {

struct GameInfo {
    static constexpr std::string_view Name = "Velmora";
    static std::string_view Version();
};

}  // namespace game
