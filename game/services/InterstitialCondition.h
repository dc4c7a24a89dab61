#pragma once
// InterstitialCondition: the frequency counter of interstitials, per type: requests counted since
// the last one shown (type + "_current") and the interval delivered by the settings endpoint
// (type + "_Int"); an interstitial shows at every interval-th request.

#include <cstdint>
#include <string>

namespace game {

enum class InterstitialType : int32_t;

class InterstitialCondition {
public:
    /// The type's name as its keys use it: "LevelFinish".
    static std::string NameOf(InterstitialType type);
    /// Requests counted since the last interstitial shown (1 when none stored); logs the key read.
    static int32_t GetCurrent(InterstitialType type);
    static void SetCurrent(InterstitialType type, int32_t value);
    /// Show at every this many requests (1 when none stored).
    static int32_t GetCondition(InterstitialType type);
};

}  // namespace game
