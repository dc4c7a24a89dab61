/*
 * Reads the balance of the menu's rewards from JSON: daily calendar, gift packs, shop, wheel and
 * timed packs. Load() fetches the text and Parse() walks the document with a Reader, whose methods
 * check one kind of value each and add what is wrong to the caller's problem list. A bad value is
 * replaced by a default or kept, and reading goes on, so one run gathers problems from the whole
 * document. That makes the values usable only at the end, when Parse() finds that the list has not
 * grown; otherwise it returns nothing.
 */
#include "game/rewards/MenuRewardsBalance.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

namespace game {

namespace {

using Json = JsonFields::Json;

constexpr std::string_view TypeNames = "\"tip\", \"diamond\", \"coin\" or \"noAds\"";

class Reader {
public:
    explicit Reader(std::vector<JsonProblem>& sink) : fields(sink), problems(sink) {}

    // Returns a pointer into object, or null after reporting the key as missing. The pointer is
    // valid only as long as the parsed document, which Parse() keeps until it returns.
    const Json* Required(const Json& object, const std::string& path, std::string_view key) {
        const auto found = object.find(std::string(key));
        if (found == object.end()) {
            fields.Problem(JsonFields::Child(path, key), "missing");
            return nullptr;
        }
        return &*found;
    }

    // The value starts at least, which is also what an absent key returns. A number outside the
    // range is reported and returned as read: -5 for a percent gives "expected 0 to 1000000, found
    // -5" and comes back as -5, which the final check in Parse() keeps out of use.
    int RequiredInt(const Json& object, const std::string& path, std::string_view key, int least, int most) {
        int value = least;
        if (Required(object, path, key) == nullptr) return value;
        fields.Int(object, path, key, value);
        const std::string at = JsonFields::Child(path, key);
        if (value < least || value > most)
            fields.Problem(at, fmt::format("expected {} to {}, found {}", least, most, value));
        return value;
    }

    // Non comes back only together with a problem, so it cannot appear in a balance that Parse()
    // returns. allowNoAds is true for the contents of offers; days, slices and timed packs refuse
    // "noAds".
    RewardType Type(const Json& object, const std::string& path, bool allowNoAds) {
        std::string name;
        if (Required(object, path, "type") == nullptr) return RewardType::Non;
        fields.String(object, path, "type", name);
        const std::optional<RewardType> type = RewardTypeNamed(name);
        if (!type || (!allowNoAds && *type == RewardType::NoAds)) {
            fields.Problem(
                JsonFields::Child(path, "type"),
                fmt::format("expected {}, found {}", allowNoAds ? TypeNames : "\"tip\", \"diamond\" or \"coin\"",
                            JsonFields::Excerpt(object.at("type"))));
            return RewardType::Non;
        }
        return *type;
    }

    // An empty list is a problem here, unlike in Offers(). Entries that are not objects are left
    // out, so the result can be shorter than the list.
    std::vector<BalanceEntry> Entries(const Json& object, const std::string& path, std::string_view key,
                                      bool allowNoAds) {
        std::vector<BalanceEntry> out;
        const Json* list = Required(object, path, key);
        const std::string at = JsonFields::Child(path, key);
        if (list == nullptr || !fields.IsArray(*list, at)) return out;
        if (list->empty()) fields.Problem(at, "expected at least one entry");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            const std::string here = JsonFields::Index(at, i);
            if (!fields.IsObject(entry, here)) continue;
            fields.AllowOnly(entry, here, {"type", "value"});
            BalanceEntry read;
            read.type = Type(entry, here, allowNoAds);
            // "noAds" has no amount: its value is set to 0 and a "value" key beside it is accepted
            // but not read. An unknown type still has its value checked, so both problems show up
            // in one run.
            read.value = read.type == RewardType::NoAds ? 0 : RequiredInt(entry, here, "value", 1, 1'000'000);
            out.push_back(read);
        }
        return out;
    }

    // The kind decides which of the allowed keys are read. The others pass unread: a coin price
    // may carry a "placement" without a problem. A coin or diamond price may be 0.
    BalancePrice Price(const Json& object, const std::string& path) {
        BalancePrice price;
        const Json* node = Required(object, path, "price");
        const std::string at = JsonFields::Child(path, "price");
        if (node == nullptr || !fields.IsObject(*node, at)) return price;
        fields.AllowOnly(*node, at, {"kind", "value", "placement", "product", "sale", "combo"});
        std::string kind;
        if (Required(*node, at, "kind") != nullptr) fields.String(*node, at, "kind", kind);
        if (kind == "coin" || kind == "diamond") {
            price.kind = kind == "coin" ? BalancePrice::Kind::Coin : BalancePrice::Kind::Diamond;
            price.value = RequiredInt(*node, at, "value", 0, 1'000'000);
        } else if (kind == "video") {
            price.kind = BalancePrice::Kind::Video;
            if (Required(*node, at, "placement") != nullptr) fields.String(*node, at, "placement", price.placement);
        } else if (kind == "usd") {
            price.kind = BalancePrice::Kind::USD;
            if (Required(*node, at, "product") != nullptr) fields.String(*node, at, "product", price.product);
            fields.Bool(*node, at, "sale", price.sale);
            fields.Bool(*node, at, "combo", price.combo);
        } else if (node->contains("kind")) {
            fields.Problem(JsonFields::Child(at, "kind"), fmt::format("expected \"coin\", \"diamond\", \"video\" or "
                                                                      "\"usd\", found {}",
                                                                      JsonFields::Excerpt(node->at("kind"))));
        }
        return price;
    }

    // With keyed, each offer needs a preference key: gift packs must have one, and for the shop a
    // "key" is allowed but ignored.
    std::vector<BalanceOffer> Offers(const Json& root, std::string_view key, bool keyed) {
        std::vector<BalanceOffer> out;
        const Json* list = Required(root, "$", key);
        const std::string at = JsonFields::Child("$", key);
        if (list == nullptr || !fields.IsArray(*list, at)) return out;
        // Local to the call, so names must be unique within one list, while a gift pack and a shop
        // offer may share one.
        std::set<std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& offer = (*list)[i];
            const std::string here = JsonFields::Index(at, i);
            if (!fields.IsObject(offer, here)) continue;
            fields.AllowOnly(offer, here, {"name", "key", "price", "contents"});
            BalanceOffer read;
            if (Required(offer, here, "name") != nullptr) fields.String(offer, here, "name", read.name);
            if (keyed && Required(offer, here, "key") != nullptr) fields.String(offer, here, "key", read.key);
            if (read.name.empty()) fields.Problem(JsonFields::Child(here, "name"), "expected a name");
            // insert().second is false when the name is already in the set, so the later offer
            // gets the report. Empty names stay out of the set.
            if (!read.name.empty() && !seen.insert(read.name).second)
                fields.Problem(JsonFields::Child(here, "name"),
                               fmt::format("\"{}\" names an earlier offer too", read.name));
            if (keyed && read.key.empty()) fields.Problem(JsonFields::Child(here, "key"), "expected a preference key");
            read.price = Price(offer, here);
            read.contents = Entries(offer, here, "contents", true);
            out.push_back(std::move(read));
        }
        return out;
    }

    JsonFields fields;
    std::vector<JsonProblem>& problems;
};

}  // namespace

// The match is exact and case-sensitive: "coin" is known, "Coin" is not.
std::optional<RewardType> RewardTypeNamed(std::string_view name) {
    if (name == "tip") return RewardType::Tip;
    if (name == "diamond") return RewardType::Diamond;
    if (name == "coin") return RewardType::Coin;
    if (name == "noAds") return RewardType::NoAds;
    return std::nullopt;
}

std::optional<MenuRewardsBalance> MenuRewardsBalance::Parse(std::string_view text, std::vector<JsonProblem>& problems) {
    const std::size_t before = problems.size();
    Reader reader(problems);
    const std::optional<Json> document = reader.fields.Parse(text);
    if (!document || !reader.fields.IsObject(*document, "$")) return std::nullopt;
    const Json& root = *document;
    reader.fields.AllowOnly(root, "$", {"daily", "giftPacks", "shop", "wheel", "timed"});
    MenuRewardsBalance balance;

    balance.daily = reader.Entries(root, "$", "daily", false);
    // Counts the entries of the document rather than balance.daily, from which non-objects were
    // dropped. An absent or non-array list is skipped here because Entries() has dealt with it.
    if (root.contains("daily") && root.at("daily").is_array() && root.at("daily").size() != 5)
        reader.fields.Problem("$.daily",
                              fmt::format("expected the 5 days of the calendar, found {}", root.at("daily").size()));
    balance.giftPacks = reader.Offers(root, "giftPacks", true);
    balance.shop = reader.Offers(root, "shop", false);

    if (const Json* wheel = reader.Required(root, "$", "wheel"); wheel && reader.fields.IsObject(*wheel, "$.wheel")) {
        reader.fields.AllowOnly(*wheel, "$.wheel", {"slices"});
        const Json* slices = reader.Required(*wheel, "$.wheel", "slices");
        if (slices && reader.fields.IsArray(*slices, "$.wheel.slices")) {
            if (slices->size() < 2) reader.fields.Problem("$.wheel.slices", "expected at least 2 segments");
            int total = 0;
            for (std::size_t i = 0; i < slices->size(); ++i) {
                const std::string here = JsonFields::Index("$.wheel.slices", i);
                const Json& slice = (*slices)[i];
                if (!reader.fields.IsObject(slice, here)) continue;
                reader.fields.AllowOnly(slice, here, {"type", "value", "percent"});
                BalanceSlice read;
                read.type = reader.Type(slice, here, false);
                read.value = reader.RequiredInt(slice, here, "value", 1, 1'000'000);
                read.percent = reader.RequiredInt(slice, here, "percent", 0, 1'000'000);
                total += read.percent;
                balance.wheel.push_back(read);
            }
            // The percents need not add up to 100; one above 0 is enough. 0, 0 and 5 pass, 0 and 0
            // do not. An empty list already failed the size check.
            if (!slices->empty() && total <= 0)
                reader.fields.Problem("$.wheel.slices", "expected some segment to have a percent above 0");
        }
    }

    if (const Json* timed = reader.Required(root, "$", "timed"); timed && reader.fields.IsObject(*timed, "$.timed")) {
        reader.fields.AllowOnly(*timed, "$.timed", {"minMinute", "maxMinute", "packs"});
        balance.minMinute = reader.RequiredInt(*timed, "$.timed", "minMinute", 0, 100'000);
        // The range starts at 1, so 0 and 0 are refused while 0 and 1 pass. Equal limits from 1 up
        // are accepted; 30 and 10 are reported at maxMinute.
        balance.maxMinute = reader.RequiredInt(*timed, "$.timed", "maxMinute", 1, 100'000);
        if (balance.maxMinute < balance.minMinute)
            reader.fields.Problem("$.timed.maxMinute", fmt::format("expected at least minMinute ({}), found {}",
                                                                   balance.minMinute, balance.maxMinute));
        const Json* packs = reader.Required(*timed, "$.timed", "packs");
        if (packs && reader.fields.IsArray(*packs, "$.timed.packs")) {
            for (std::size_t i = 0; i < packs->size(); ++i) {
                const std::string here = JsonFields::Index("$.timed.packs", i);
                const Json& pack = (*packs)[i];
                if (!reader.fields.IsObject(pack, here)) continue;
                reader.fields.AllowOnly(pack, here, {"type", "amount", "perMinute"});
                BalanceTimedPack read;
                read.type = reader.Type(pack, here, false);
                read.amount = reader.RequiredInt(pack, here, "amount", 1, 1'000'000);
                read.perMinute = reader.RequiredInt(pack, here, "perMinute", 1, 100'000);
                balance.timed.push_back(read);
            }
        }
    }
    // Compared with the size at entry, not with zero, because the caller may pass a list that
    // already holds problems from elsewhere: 2 before and 2 after is a success.
    if (problems.size() != before) return std::nullopt;
    return balance;
}

// A file that cannot be opened is a problem and gives no balance, where LoadLevelRewardBalance()
// falls back on built-in values for an absent file.
std::optional<MenuRewardsBalance> MenuRewardsBalance::Load(const std::filesystem::path& contentFolder,
                                                           std::vector<JsonProblem>& problems) {
    const std::filesystem::path file = contentFolder / FileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back({"$", fmt::format("cannot read {}", file.string())});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), problems);
}

}  // namespace game
