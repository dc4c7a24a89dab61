/*
 * Checks how markup is split into styled runs and how colour names and hex codes are parsed.
 * Expected runs are built by small helpers and compared whole with the parser's result, so a stray
 * style or a wrong split fails its row. Unknown tags, stray closing tags and tags with a bad
 * colour must come back as literal text.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// TextRun; elsewhere, failed comparisons would not print runs in this form.
void PrintTo(const TextRun& run, std::ostream* out) {
    *out << "'" << run.text << "'" << (run.bold ? " bold" : "") << (run.italic ? " italic" : "")
         << (run.struck ? " struck" : "");
    if (run.color)
        *out << " colour " << run.color->r << "," << run.color->g << "," << run.color->b << "," << run.color->a;
    if (run.strikeColor)
        *out << " line " << run.strikeColor->r << "," << run.strikeColor->g << "," << run.strikeColor->b;
}
}  // namespace engine

namespace ui_test {
namespace {

using engine::Color;
using engine::TextRun;

TextRun Plain(std::string text) {
    TextRun run;
    run.text = std::move(text);
    return run;
}
// Without a line colour the run is struck but strikeColor stays empty, as a bare s tag must give.
TextRun Struck(std::string text, std::optional<Color> line = std::nullopt) {
    TextRun run = Plain(std::move(text));
    run.struck = true;
    run.strikeColor = line;
    return run;
}

TEST(TextMarkupTest, SplitsMarkupIntoStyledRuns) {
    const Color orange{1, 123.0f / 255, 0, 1};
    TextRun bold = Plain("Sale");
    bold.bold = true;
    TextRun red = Plain("show inter");
    red.color = Color{1, 0, 0, 1};
    TextRun redBold = Plain("!");
    redBold.color = Color{1, 0, 0, 1};
    redBold.bold = true;
    struct Row {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // An unclosed tag styles the rest of the text, and empty markup gives no runs at all, not one
    // empty run.
    const Row rows[] = {
        {"plain", {Plain("plain")}},
        {"<s color=#ff7b00>$4.99</s> $1.99", {Struck("$4.99", orange), Plain(" $1.99")}},
        {"<s>old</s>new", {Struck("old"), Plain("new")}},
        {"<b>Sale</b>", {bold}},
        {"<color=red>show inter</color>", {red}},
        {"<color=red>show inter<b>!</b></color>", {red, redBold}},
        {"a < b and </b> stay", {Plain("a < b and </b> stay")}},
        {"<u>kept</u>", {Plain("<u>kept</u>")}},
        {"<s color=#zzzzzz>x</s>", {Plain("<s color=#zzzzzz>x</s>")}},
        {"<s>never closed", {Struck("never closed")}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.markup);
        EXPECT_EQ(engine::ParseMarkup(row.markup), row.runs);
    }
}

TEST(TextMarkupTest, ColoursParseFromHexAndNames) {
    EXPECT_EQ(engine::ParseMarkupColor("#ff0000"), (Color{1, 0, 0, 1}));
    // Eight digits carry alpha last: hex 80 is 128, so alpha is 128 / 255.
    EXPECT_EQ(engine::ParseMarkupColor("#00ff0080"), (Color{0, 1, 0, 128.0f / 255}));
    EXPECT_EQ(engine::ParseMarkupColor("#fff"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(engine::ParseMarkupColor("white"), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(engine::ParseMarkupColor("#ff00").has_value());
    EXPECT_FALSE(engine::ParseMarkupColor("chartreuse").has_value());
}

}  // namespace
}  // namespace ui_test
