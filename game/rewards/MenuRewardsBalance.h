#pragma once
// MenuRewardsBalance: the balance of the menu's rewards and offers, authored as data in
// content/balance/menu-rewards.json: the five calendar days, the daily gift packs, the shop's
// offers, the prize wheel's segments and the timed reward's packs. The loader checks the whole
// file and names each problem by its JSON path ("$.wheel.slices[2].percent: ...").

#include "game/core/JsonFields.h"
#include "game/economy/MoneyType.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct BalanceEntry {
    RewardType type = RewardType::Coin;
    int32_t value = 0;
};

/// How an offer is paid for: kind "coin", "diamond", "video" or "usd".
struct BalancePrice {
    enum class Kind : int32_t { Coin = 0, Diamond = 1, Video = 2, USD = 3 };
    Kind kind = Kind::Coin;
    int32_t value = 0;      // coins or diamonds
    std::string placement;  // video: the advertisement placement
    std::string product;    // usd: the store product
    bool sale = false;      // usd: shows the struck "before" price
    bool combo = false;     // usd: a combo pack, retired once bought
};

struct BalanceOffer {
    std::string name;  // node name of the offer's button
    std::string key;   // gift packs: their preference key
    BalancePrice price;
    std::vector<BalanceEntry> contents;
};

struct BalanceSlice {
    RewardType type = RewardType::Coin;
    int32_t value = 0;
    int32_t percent = 0;
};

struct BalanceTimedPack {
    RewardType type = RewardType::Coin;
    int32_t amount = 0;
    int32_t perMinute = 1;
};

struct MenuRewardsBalance {
    static constexpr std::string_view FileName = "balance/menu-rewards.json";

    std::vector<BalanceEntry> daily;
    std::vector<BalanceOffer> giftPacks;
    std::vector<BalanceOffer> shop;
    std::vector<BalanceSlice> wheel;
    int32_t minMinute = 10;
    int32_t maxMinute = 60;
    std::vector<BalanceTimedPack> timed;

    /// Reads the document; every problem goes to `problems` and nothing is given when there is one.
    static std::optional<MenuRewardsBalance> Parse(std::string_view text, std::vector<JsonProblem>& problems);
    /// The file under the content folder; a file that cannot be read is a problem at "$".
    static std::optional<MenuRewardsBalance> Load(const std::filesystem::path& contentFolder,
                                                  std::vector<JsonProblem>& problems);
};

/// "tip", "diamond", "coin" or "noAds".
std::optional<RewardType> RewardTypeNamed(std::string_view name);

}  // namespace game
