/*
 * Splits marked-up text into runs of uniform style. ParseMarkup scans for tags, ApplyTag updates
 * the Style they describe, and Append emits the text before each tag with the style that held
 * until then. Anything not recognised as a tag stays in the text as written, and a tag left open
 * lasts to the end. PlainText joins the same runs, so it drops exactly the tags that were applied.
 */
#include "engine/ui/Text.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 12> NamedColors{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Bold and italic are counters and colours are stacks, so nested tags of one kind close one level
// at a time, and tags of different kinds may overlap.
struct Style {
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<std::optional<Color>> strikes;  // one entry per open <s>, with its line colour
};

TextRun RunOf(const Style& style) {
    TextRun run;
    run.bold = style.bold > 0;
    run.italic = style.italic > 0;
    run.struck = !style.strikes.empty();
    if (!style.colors.empty()) run.color = style.colors.back();
    if (run.struck) run.strikeColor = style.strikes.back();
    return run;
}

// Applies one tag's text (between '<' and '>') to the style; false when it is not a tag we read.
bool ApplyTag(std::string_view tag, Style& style) {
    if (tag.starts_with("/")) {
        const std::string_view name = tag.substr(1);
        // A closing tag with nothing open is refused and so remains visible as text; this also
        // keeps the counters from going below zero and the stacks from being popped when empty.
        if (name == "b" && style.bold > 0) {
            --style.bold;
        } else if (name == "i" && style.italic > 0) {
            --style.italic;
        } else if (name == "color" && !style.colors.empty()) {
            style.colors.pop_back();
        } else if (name == "s" && !style.strikes.empty()) {
            style.strikes.pop_back();
        } else {
            return false;
        }
        return true;
    }
    if (tag == "b") {
        ++style.bold;
    } else if (tag == "i") {
        ++style.italic;
    } else if (tag == "s") {
        // An entry without a colour still marks the text as struck, and it hides the line colour
        // of an outer strike.
        style.strikes.emplace_back();
    } else if (tag.starts_with("color=")) {
        const std::optional<Color> c = ParseMarkupColor(StripQuotes(tag.substr(6)));
        if (!c) return false;
        style.colors.push_back(*c);
    } else if (tag.starts_with("s ")) {
        std::string_view attribute = tag.substr(2);
        while (attribute.starts_with(" ")) attribute.remove_prefix(1);
        if (!attribute.starts_with("color=")) return false;
        const std::optional<Color> c = ParseMarkupColor(StripQuotes(attribute.substr(6)));
        if (!c) return false;
        style.strikes.emplace_back(c);
    } else {
        return false;
    }
    return true;
}

void Append(std::vector<TextRun>& runs, const Style& style, std::string_view text) {
    if (text.empty()) return;
    TextRun run = RunOf(style);
    if (!runs.empty()) {
        TextRun& last = runs.back();
        // The probe takes over the last run's text so that the comparison depends on style alone.
        // Equal styles extend that run, so an empty pair of tags does not split the text.
        TextRun probe = run;
        probe.text = last.text;
        if (probe == last) {
            last.text.append(text);
            return;
        }
    }
    run.text = std::string(text);
    runs.push_back(std::move(run));
}

}  // namespace

std::optional<Color> ParseMarkupColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::array<int, 8> digits{};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) return std::nullopt;
        }
        auto channel = [&](std::size_t i) {
            // Two digits make one channel: 80 gives 8 * 16 + 0 = 128, or about 0.5.
            return static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        };
        // A single digit is doubled by multiplying by 17: f gives 255, and 8 gives 136, the same
        // as 88.
        if (hex.size() == 3)
            return Color{static_cast<float>(digits[0] * 17) / 255.0f, static_cast<float>(digits[1] * 17) / 255.0f,
                         static_cast<float>(digits[2] * 17) / 255.0f, 1};
        return Color{channel(0), channel(1), channel(2), hex.size() == 8 ? channel(3) : 1.0f};
    }
    // Names match exactly, so capitals are not accepted.
    for (const NamedColor& named : NamedColors)
        if (named.name == value) return named.color;
    return std::nullopt;
}

std::vector<TextRun> ParseMarkup(std::string_view markup) {
    std::vector<TextRun> runs;
    Style style;
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = markup.find('>', i + 1);
        // Without a closing bracket further on, no later tag can be complete either, so the rest
        // is plain text.
        if (close == std::string_view::npos) break;
        // The tag is applied to a copy because the text before it must still be emitted with the
        // old style.
        Style next = style;
        if (!ApplyTag(markup.substr(i + 1, close - i - 1), next)) {
            // Steps past the opening bracket alone, not to the closing one, because a real tag may
            // begin in between, as when two opening brackets stand in a row.
            ++i;
            continue;
        }
        Append(runs, style, markup.substr(textStart, i - textStart));
        style = std::move(next);
        i = close + 1;
        textStart = i;
    }
    Append(runs, style, markup.substr(textStart));
    return runs;
}

std::vector<TextRun> TextGraphic::Runs() const {
    // With markup off, the whole text is one run in the default style and its brackets are kept.
    if (!markup) {
        if (text.empty()) return {};
        TextRun run;
        run.text = text;
        return {run};
    }
    return ParseMarkup(text);
}

std::string TextGraphic::PlainText() const {
    std::string plain;
    for (const TextRun& run : Runs()) plain += run.text;
    return plain;
}

}  // namespace engine
