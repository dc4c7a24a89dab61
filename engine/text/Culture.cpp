/*
 * Chooses a date pattern from a small fixed table and writes dates with it. The first call of
 * Current without a culture set reads the environment and stores a copy in a slot; SetCurrent
 * replaces that copy. FormatShortDate hands the chosen pattern to FormatDate, which does the
 * writing.
 */
#include "engine/text/Culture.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

const std::array<Culture, 6>& Table() {
    // The first entry has to stay the invariant culture, because Invariant returns it by position.
    // A new row also needs the array size raised here and in the return type.
    static const std::array<Culture, 6> cultures = {{
        {"", "MM/dd/yyyy"},
        {"en-US", "M/d/yyyy"},
        {"en-GB", "dd/MM/yyyy"},
        {"fr-FR", "dd/MM/yyyy"},
        {"de-DE", "dd.MM.yyyy"},
        {"ja-JP", "yyyy/MM/dd"},
    }};
    return cultures;
}

std::optional<Culture>& CurrentSlot() {
    // Empty until the first Current or SetCurrent; once filled, later changes to the environment
    // variables have no effect.
    static std::optional<Culture> current;
    return current;
}

const Culture& FromEnvironment() {
    // The first variable that is set and not empty decides alone: if its locale is unknown the
    // result is invariant, and the later ones are not consulted.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return Culture::FromLocaleName(value);
    return Culture::Invariant();
}

}  // namespace

const Culture& Culture::Invariant() { return Table()[0]; }

const Culture* Culture::Find(std::string_view cultureName) {
    for (const Culture& culture : Table())
        if (culture.name == cultureName) return &culture;
    return nullptr;
}

const Culture& Culture::FromLocaleName(std::string_view locale) {
    // Drops the encoding and modifier, then turns underscores into hyphens to match the table:
    // "de_DE.UTF-8" becomes "de_DE", then "de-DE". A bare language such as "de" matches no entry.
    std::string name(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : name)
        if (c == '_') c = '-';
    if (name.empty() || name == "C" || name == "POSIX") return Invariant();
    const Culture* found = Find(name);
    return found ? *found : Invariant();
}

const Culture& Culture::Current() {
    std::optional<Culture>& slot = CurrentSlot();
    if (!slot) slot = FromEnvironment();
    return *slot;
}

void Culture::SetCurrent(const Culture& culture) { CurrentSlot() = culture; }

std::string Culture::FormatShortDate(const DateTime& date) const { return FormatDate(date, shortDatePattern); }

std::string FormatDate(const DateTime& date, std::string_view pattern) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Takes a run of equal characters as one field whose length is the minimum digit count:
        // for 5 March 2024, "dd.MM.yyyy" gives "05.03.2024" and "d" gives "5".
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        i += run;
        const int width = static_cast<int>(run);
        switch (c) {
            case 'd':
                text += fmt::format("{:0{}}", date.day(), width);
                break;
            case 'M':
                text += fmt::format("{:0{}}", date.month(), width);
                break;
            case 'y':
                // One or two letters keep only the last two digits of the year: 2005 is "05" with
                // "yy" and "5" with "y".
                if (run <= 2)
                    text += fmt::format("{:0{}}", date.year() % 100, width);
                else
                    text += fmt::format("{:0{}}", date.year(), width);
                break;
            default:
                text.append(run, c);
                break;
        }
    }
    return text;
}

}  // namespace engine
