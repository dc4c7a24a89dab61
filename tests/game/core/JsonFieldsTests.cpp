/*
 * Checks how JsonFields makes text and values fit for a message and how it refuses bad input.
 * Shown escapes and shortens plain text, and Excerpt keeps to the same length for a value written
 * as compact JSON. Parse returns an empty result on failure and adds a problem to the list given
 * to the constructor.
 */
#include "game/core/JsonFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::JsonFields;

// The limit is 60 characters with the ellipsis counted: 60 letters stay whole, 61 become 59 and
// the ellipsis. Nine escapes of six characters make 54; a tenth would fill all 60 and leave no
// room for the ellipsis.
TEST(JsonFieldsTest, ShownTextEscapesWhatALogCannotCarryAndStaysShort) {
    struct Row {
        std::string text;
        std::string shown;
    };
    const Row rows[] = {
        {"plain text", "plain text"},
        {std::string("nul\0", 4), R"(nul\u0000)"},
        {"esc\x1b[2J\r\n\x7f", R"(esc\u001B[2J\u000D\u000A\u007F)"},
        {"c1 \xc2\x85", R"(c1 \u0085)"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\xa0", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\xa0"},
        {"bad \xff\xfe", R"(bad \xFF\xFE)"},
        {"overlong \xc0\xaf", R"(overlong \xC0\xAF)"},
        {"surrogate \xed\xa0\x80", R"(surrogate \xED\xA0\x80)"},
        {"beyond \xf4\x90\x80\x80", R"(beyond \xF4\x90\x80\x80)"},
        {"cut \xe2\x82", R"(cut \xE2\x82)"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(59, 'a') + "…"},
        {std::string(59, 'a') + "\xc3\xa9", std::string(59, 'a') + "\xc3\xa9"},  // é is one character
        {std::string(58, 'a') + "\x01", std::string(58, 'a') + "…"},             // no escape cut in half
        {std::string(100000, '\x01'), R"(\u0001\u0001\u0001\u0001\u0001\u0001\u0001\u0001\u0001…)"},
    };
    for (const Row& row : rows) {
        // Cut to 70 bytes because one row holds 100000.
        SCOPED_TRACE(row.text.substr(0, 70));
        EXPECT_EQ(JsonFields::Shown(row.text), row.shown);
    }
}

TEST(JsonFieldsTest, ExcerptsAreCompactJsonCutShort) {
    struct Row {
        JsonFields::Json value;
        std::string excerpt;
    };
    // Keys come out sorted, so "a" precedes "b". The opening quote counts towards the limit:
    // quote, 58 letters and ellipsis make 60, and the closing quote is lost.
    const Row rows[] = {
        {JsonFields::Json::parse(R"({"b": [1, 2.5, true, null], "a": "x\"y\\z\u0007"})"),
         R"({"a":"x\"y\\z\u0007","b":[1,2.5,true,null]})"},
        {JsonFields::Json::parse(R"({"\u0001": 1})"), R"({"\u0001":1})"},
        {JsonFields::Json(std::string(100, 'q')), '"' + std::string(58, 'q') + "…"},
        {JsonFields::Json(std::string("raw \xff")), R"("raw \xFF")"},
    };
    for (const Row& row : rows) EXPECT_EQ(JsonFields::Excerpt(row.value), row.excerpt);
    // Parsed without the depth limit, as a value built in code could be; the excerpt walks no deeper
    // than it is long.
    const JsonFields::Json deep = JsonFields::Json::parse(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_EQ(JsonFields::Excerpt(deep), std::string(59, '[') + "…");
}

TEST(JsonFieldsTest, ParseRefusesNestingBeyondTheLimit) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    };
    // Filled across all calls below: the accepted text adds nothing and each of the three refused
    // ones adds one entry, in call order.
    std::vector<game::JsonProblem> problems;
    JsonFields fields(problems);
    EXPECT_TRUE(fields.Parse(nested(JsonFields::MaxDepth)).has_value());
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(fields.Parse(nested(JsonFields::MaxDepth + 1)).has_value());
    EXPECT_FALSE(fields.Parse(R"({"a": )" + nested(100000) + "}").has_value());
    EXPECT_FALSE(fields.Parse("[1e400]").has_value());  // beyond a double: a problem, not an exception
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].path, "$");
    EXPECT_EQ(problems[0].message, "arrays and objects nest deeper than 64 levels");
    EXPECT_EQ(problems[1].message, problems[0].message);
    EXPECT_EQ(problems[2].message, "not valid JSON: number overflow parsing '1e400'");
}

}  // namespace
