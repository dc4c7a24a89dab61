/*
 * Turns the level-rewards JSON into a LevelRewardBalance, all or nothing. LoadLevelRewardBalance()
 * reads the file's text and ParseLevelRewardBalance() hands each of the three sections to its own
 * reader, all writing into one working copy. The readers add problems to a shared list and carry
 * on, so one run can report problems from different sections together; the working copy reaches
 * the result only while that list is empty.
 */
#include "game/rewards/LevelRewardBalance.h"

#include <fstream>
#include <sstream>
#include <string>

namespace game {

namespace {

constexpr std::string_view Root = "$";
constexpr int MostBoxes = 10;
constexpr int MostMultiplier = 100;
constexpr int MostWeight = 1000000;
constexpr int MostDiamonds = 1000;
constexpr int MostSeconds = 3600;
constexpr int MostVideos = 100;

/// Reads object[key] as a whole number in [least, most] into out.
void Bounded(JsonFields& fields, const JsonFields::Json& object, const std::string& path, std::string_view key,
             int least, int most, int& out) {
    if (!object.contains(std::string(key))) {
        fields.Problem(JsonFields::Child(path, key), "missing");
        return;
    }
    // Kept so that an out-of-range number does not stay in out: 500 for lucky_boxes is reported
    // against the range 0 to 10 and the built-in 4 is put back.
    const int before = out;
    fields.Int(object, path, key, out);
    if (out < least || out > most) {
        fields.Problem(JsonFields::Child(path, key),
                       "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most));
        out = before;
    }
}

void ReadEndOfLevel(JsonFields& fields, const JsonFields::Json& j, const std::string& path, LevelRewardBalance& out) {
    if (!fields.IsObject(j, path)) return;
    fields.AllowOnly(j, path, {"lucky_boxes", "first_multiplier", "multiplier_weights"});
    Bounded(fields, j, path, "lucky_boxes", 0, MostBoxes, out.luckyBoxes);
    Bounded(fields, j, path, "first_multiplier", 1, MostMultiplier, out.firstMultiplier);
    const std::string weightsPath = JsonFields::Child(path, "multiplier_weights");
    if (!j.contains("multiplier_weights")) {
        fields.Problem(weightsPath, "missing");
        return;
    }
    const JsonFields::Json& weights = j["multiplier_weights"];
    if (!fields.IsArray(weights, weightsPath)) return;
    if (weights.empty()) {
        fields.Problem(weightsPath, "expected at least one weight");
        return;
    }
    std::vector<int> read;
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // A weight that is no whole number or is out of range is skipped after its report, so the
        // loop still checks the ones behind it.
        const std::optional<int> w = JsonFields::IntValue(weights[i]);
        if (!w || *w < 0 || *w > MostWeight) {
            fields.Problem(JsonFields::Index(weightsPath, i),
                           "expected a whole number from 0 to " + std::to_string(MostWeight));
            continue;
        }
        read.push_back(*w);
        sum += *w;
    }
    // Checked only when every weight was read, because the sum of a partial list proves nothing.
    // [0, 0] is reported here, while [0, -1] gets only the report for its second entry.
    if (read.size() == weights.size() && sum == 0) fields.Problem(weightsPath, "expected a weight above 0");
    out.multiplierWeights = read;
}

void ReadLuckyBox(JsonFields& fields, const JsonFields::Json& j, const std::string& path, LevelRewardBalance& out) {
    if (!fields.IsObject(j, path)) return;
    fields.AllowOnly(j, path, {"diamonds_least", "diamonds_most"});
    Bounded(fields, j, path, "diamonds_least", 1, MostDiamonds, out.luckyDiamondsLeast);
    Bounded(fields, j, path, "diamonds_most", 1, MostDiamonds, out.luckyDiamondsMost);
    // Equal bounds pass and leave one possible amount; 5 for the least and 3 for the most is
    // reported at diamonds_most.
    if (out.luckyDiamondsMost < out.luckyDiamondsLeast)
        fields.Problem(JsonFields::Child(path, "diamonds_most"), "expected at least diamonds_least");
}

void ReadChallenge(JsonFields& fields, const JsonFields::Json& j, const std::string& path, LevelRewardBalance& out) {
    if (!fields.IsObject(j, path)) return;
    fields.AllowOnly(j, path, {"extra_seconds", "max_videos"});
    Bounded(fields, j, path, "extra_seconds", 1, MostSeconds, out.extraSeconds);
    Bounded(fields, j, path, "max_videos", 0, MostVideos, out.maxVideos);
}

}  // namespace

LevelRewardBalanceResult ParseLevelRewardBalance(std::string_view text) {
    LevelRewardBalanceResult result;
    JsonFields fields(result.problems);
    const std::optional<JsonFields::Json> document = fields.Parse(text);
    const std::string root(Root);
    if (!document || !fields.IsObject(*document, root)) return result;
    // Starts from the built-in values and is kept apart from result, so a half-read document does
    // not leak into the returned balance.
    LevelRewardBalance read;
    fields.AllowOnly(*document, root, {"end_of_level", "lucky_box", "challenge"});
    const std::pair<std::string_view,
                    void (*)(JsonFields&, const JsonFields::Json&, const std::string&, LevelRewardBalance&)>
        sections[] = {{"end_of_level", ReadEndOfLevel}, {"lucky_box", ReadLuckyBox}, {"challenge", ReadChallenge}};
    for (const auto& [key, reader] : sections) {
        const std::string path = JsonFields::Child(root, key);
        // An absent section is one problem at its own path, not one for each of its keys, and the
        // loop goes on to the next.
        if (!document->contains(std::string(key))) {
            fields.Problem(path, "missing");
            continue;
        }
        reader(fields, (*document)[std::string(key)], path, read);
    }
    if (result.problems.empty()) result.balance = read;
    return result;
}

LevelRewardBalanceResult LoadLevelRewardBalance(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload does not throw; a lookup that fails counts as an absent file. A file
    // that exists but cannot be opened is reported instead.
    if (!std::filesystem::exists(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LevelRewardBalanceResult result;
        result.problems.push_back({std::string(Root), "cannot be read"});
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelRewardBalance(text.str());
}

}  // namespace game
