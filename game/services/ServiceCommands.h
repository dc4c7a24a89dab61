#pragma once
// The script lines of the outside services, for headless and off-screen runs: `watch-video
// PLACEMENT` asks for a rewarded video as a feature would, `buy PRODUCT` starts a purchase through
// the store's sheet. Each writes its outcome to the developer log.

#include "engine/input/ScriptedInput.h"

namespace game {

struct ServiceCommands {
    static constexpr std::string_view RewardLine = "video reward: {0}";
    static constexpr std::string_view NoRewardLine = "video without reward: {0}";
    static constexpr std::string_view BoughtLine = "purchase: {0} bought";
    static constexpr std::string_view NotBoughtLine = "purchase: {0} failed: {1}";

    static engine::ScriptCommands Commands();
};

}  // namespace game
