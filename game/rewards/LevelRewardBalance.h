#pragma once
// LevelRewardBalance: the balance of the end of a level, read from content/balance/level-rewards.json
// (format in docs/level-rewards.md): the boxes a paying completion adds, the video multipliers and
// their weights, the lucky box's diamond range, and the extra time of a challenge. A missing file
// keeps the built-in values; a file with problems lists every one by its JSON path and is not used.

#include "game/core/JsonFields.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace game {

struct LevelRewardBalance {
    static constexpr std::string_view FileName = "balance/level-rewards.json";

    int luckyBoxes = 4;                                  // boxes added by a completion that pays coins
    std::vector<int> multiplierWeights{40, 30, 20, 10};  // for the multipliers firstMultiplier, +1, ...
    int firstMultiplier = 2;
    int luckyDiamondsLeast = 1;  // the lucky box offers a draw in [least, most] diamonds
    int luckyDiamondsMost = 4;
    int extraSeconds = 30;  // time bought on a challenge's time-out panel
    int maxVideos = 3;      // videos a challenge level accepts for time
};

struct LevelRewardBalanceResult {
    LevelRewardBalance balance;
    std::vector<JsonProblem> problems;  // empty when the balance was read as it stands
};

/// Parses the document; on any problem the built-in balance is returned with the problems.
LevelRewardBalanceResult ParseLevelRewardBalance(std::string_view text);
/// Reads the file; a file that is not there gives the built-in balance without problems.
LevelRewardBalanceResult LoadLevelRewardBalance(const std::filesystem::path& file);

}  // namespace game
