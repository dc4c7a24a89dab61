// The balance file of the menu's rewards: the shipped file reads cleanly, and each kind of mistake
// is named by its JSON path. Also the `clock` script line's durations.

#include "game/rewards/MenuRewardsBalance.h"
#include "game/scenes/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Returns each problem as path and message in one line. Every call also checks that a balance
// comes back exactly when the list is empty, so no caller has to.
std::vector<std::string> ProblemsOf(const std::string& text) {
    std::vector<game::JsonProblem> problems;
    const auto balance = game::MenuRewardsBalance::Parse(text, problems);
    EXPECT_EQ(balance.has_value(), problems.empty());
    std::vector<std::string> lines;
    for (const game::JsonProblem& problem : problems) lines.push_back(problem.path + ": " + problem.message);
    return lines;
}

// The smallest text the tests start from: five days, two wheel slices, and empty lists where those
// are allowed. The cases below each change one spot in it, so its spacing matters to their search
// strings.
const char* const Valid = R"({
  "daily": [{"type": "coin", "value": 1}, {"type": "coin", "value": 2}, {"type": "coin", "value": 3},
            {"type": "coin", "value": 4}, {"type": "coin", "value": 5}],
  "giftPacks": [], "shop": [],
  "wheel": {"slices": [{"type": "coin", "value": 1, "percent": 1}, {"type": "tip", "value": 1, "percent": 1}]},
  "timed": {"minMinute": 1, "maxMinute": 2, "packs": []}
})";

TEST(MenuRewardsBalanceTest, TheShippedBalanceReads) {
    std::vector<game::JsonProblem> problems;
    const auto balance =
        game::MenuRewardsBalance::Load(std::filesystem::path(VELMORA_TEST_DATA_DIR) / "../../content", problems);
    ASSERT_TRUE(balance) << problems.front().path << ": " << problems.front().message;
    EXPECT_EQ(balance->daily.size(), 5u);
    EXPECT_FALSE(balance->wheel.empty());
    bool support = false;
    // The pack may stand anywhere in the list, so the flag is gathered over all entries.
    for (const game::BalanceOffer& pack : balance->giftPacks) support |= pack.key == "support_pack_daily";
    EXPECT_TRUE(support);
    // Confirms that the base text has no problem of its own; otherwise the next test could not tie
    // a problem to its edit.
    EXPECT_TRUE(ProblemsOf(Valid).empty());
}

TEST(MenuRewardsBalanceTest, MistakesAreNamedByTheirPath) {
    struct Case {
        std::string from;
        std::string to;
        std::string problem;
    };
    // Indexes in the paths count from zero, so the day worth 3 is daily[2]. The percent case
    // includes the start of the following slice in its search text, because the percent alone
    // occurs twice and only the first slice is meant.
    const Case cases[] = {
        {R"(, {"type": "coin", "value": 5}])", R"(])", "$.daily: expected the 5 days of the calendar, found 4"},
        {R"({"type": "coin", "value": 3})", R"({"type": "gold", "value": 3})",
         "$.daily[2].type: expected \"tip\", \"diamond\" or \"coin\", found \"gold\""},
        {R"("percent": 1}, {"type": "tip")", R"("percent": -1}, {"type": "tip")",
         "$.wheel.slices[0].percent: expected 0 to 1000000, found -1"},
        {R"("maxMinute": 2)", R"("maxMinute": 0)", "$.timed.maxMinute: expected 1 to 100000, found 0"},
        {R"("shop": [])",
         R"("shop": [{"name": "A", "price": {"kind": "gems"}, "contents": [{"type": "coin", "value": 1}]}])",
         "$.shop[0].price.kind: expected \"coin\", \"diamond\", \"video\" or \"usd\", found \"gems\""},
        {R"("giftPacks": [])",
         R"("giftPacks": [{"name": "G", "price": {"kind": "video", "placement": "p"}, "contents": []}])",
         "$.giftPacks[0].key: missing"},
        {R"("timed": {)", R"("timed": {"extra": 1, )", "$.timed.extra: unknown field"},
    };
    for (const Case& c : cases) {
        std::string text = Valid;
        const std::size_t at = text.find(c.from);
        // Without this check, an edit that no longer matches the base text would fail later as a
        // missing problem and hide the real cause.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const std::vector<std::string> problems = ProblemsOf(text);
        // Looks for the expected line among all problems, so a mistake may cause further ones
        // without failing the case.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.problem << "\nfound: " << (problems.empty() ? std::string("none") : problems.front());
    }
}

TEST(ClockScriptLineTest, DurationsInSecondsMinutesHoursAndDays) {
    // A step is a plus sign, whole digits and one of the units s, m, h or d: +45m is 45 times 60,
    // or 2700 seconds. Zero is accepted. A missing plus, an unknown unit, a second sign, no digits
    // or a fraction give no value at all, which differs from a step of 0.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"+90s", 90},         {"+45m", 2700},         {"+25h", 90000},       {"+3d", 259200},
        {"+0s", 0},           {"90s", std::nullopt},  {"+5w", std::nullopt}, {"+-5m", std::nullopt},
        {"+m", std::nullopt}, {"+1.5h", std::nullopt}};
    for (const auto& [text, seconds] : cases) EXPECT_EQ(game::ClockStep(text), seconds) << text;
}

}  // namespace
