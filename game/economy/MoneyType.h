#pragma once
// What a balance, a counter or a reward entry is about. The numbers are stored and authored.

#include <cstdint>

namespace game {

/// The balance a counter shows and the icon a burst flies.
enum class MoneyType : int32_t { Coin = 0, Diamond = 1 };

/// What a reward entry pays; Non pays nothing (and names a pack of mixed entries).
enum class RewardType : int32_t { Tip = 0, Diamond = 1, Coin = 2, NoAds = 3, Non = 4 };

}  // namespace game
