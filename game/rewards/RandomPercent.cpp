/*
 * Turns a list of weights into one index by walking their running sum, so the weights need not add
 * up to 100.
 */
#include "game/rewards/RandomPercent.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cstddef>

namespace game {

int RandomPercent::GetValue(std::span<const int> weights) {
    int sum = 0;
    for (const int w : weights) sum += std::max(w, 0);
    const int r = engine::Rng::Range(0, sum);
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += std::max(weights[i], 0);
        // With weights {20, 0, 30} and r = 20 the sums are 20, 20 and 50, so index 2 is returned;
        // an index of weight 0 is passed over.
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace game
