#pragma once
// RandomPercent: the weighted random pick. An index comes up with probability proportional to its
// weight; the draw goes through the engine's random source, so a seeded run repeats it.

#include <span>

namespace game {

class RandomPercent {
public:
    /// r = a draw in [0, sum of weights); the first index whose running sum exceeds r. 0 when no
    /// weight is above 0 (negative weights count as 0).
    static int GetValue(std::span<const int> weights);
};

}  // namespace game
