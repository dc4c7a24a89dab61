/*
 * Turns the program's arguments into a filled CommandLine, or into an error text. Parse walks the
 * list once from left to right; an option with a value also consumes the argument after it, and
 * small helpers check numbers, dates and zone names. Options that cannot go together are compared
 * after the walk, because they may come in any order. Parse writes into the caller's struct as it
 * goes, so after an error that struct holds a mixture of defaults and values read so far. The
 * files and folders named are not looked at here; only a time zone name is checked against the
 * disk.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace app {
namespace {

// Reads the whole of text as a T and refuses anything left over, so "12x" fails for whole and
// floating-point numbers alike. value may already be overwritten when the answer is false, because
// the number is stored before its length is checked.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            // std::stod throws on text without a number and on one out of range, which the catch
            // turns into false. It also reads "nan" and "inf", so the caller has to test the range
            // of what it gets.
            value = static_cast<T>(std::stod(text, &used));
            return used == text.size();
        } catch (const std::exception&) {
            return false;
        }
    } else {
        // std::from_chars skips no spaces and takes no leading '+', and a value too large for T
        // comes back as an error instead of wrapping. A minus sign is read for signed types, so a
        // caller that wants no negatives must test for them.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace

// Works in two passes: first the shape, character by character, then the calendar ranges. The
// conversions between them therefore only meet digits.
std::optional<CommandLine::WallTime> ParseWallTime(const std::string& text) {
    // Exactly YYYY-MM-DDTHH:MM:SS.
    static constexpr std::string_view Shape = "dddd-dd-ddTdd:dd:dd";
    // The lengths must match before the loop, which indexes text by positions of Shape.
    if (text.size() != Shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' stands for one digit; every other character of Shape must appear as it is,
        // including the capital T.
        if (Shape[i] == 'd' ? !digit : text[i] != Shape[i]) return std::nullopt;
    }
    // std::stoi cannot throw here: each field is two or four characters already known to be
    // digits.
    auto field = [&text](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    CommandLine::WallTime wall{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
    // February is listed with its leap-year length; the range check below takes one day off in
    // other years.
    static constexpr int MonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not, being divisible by 100 but not by
    // 400.
    const bool leap = (wall.year % 4 == 0 && wall.year % 100 != 0) || wall.year % 400 == 0;
    // The month is tested before it indexes MonthDays, and short-circuiting keeps month 0 or 13
    // from reading outside the array. For 2023-02-29 the limit is 29 - 1 = 28, so the date is
    // refused; for 2024-02-29 it stays 29. Hours, minutes and seconds need no lower bound, as no
    // sign gets past the shape check.
    if (wall.year < 1 || wall.month < 1 || wall.month > 12 || wall.day < 1 ||
        wall.day > MonthDays[wall.month - 1] - (wall.month == 2 && !leap ? 1 : 0) || wall.hour > 23 ||
        wall.minute > 59 || wall.second > 59)
        return std::nullopt;
    return wall;
}

std::string Usage() {
    // The defaults quoted in this text are typed by hand, not read from CommandLine: a change to
    // the frame time, the frame count or the advertisement length there has to be repeated here. A
    // new option in Parse likewise needs its own entry.
    return "usage: velmora [--window | --offscreen | --headless] [--size WxH] [--screenshot FILE]\n"
           "               [--data-dir DIR] [--world ID | --building FILE] [--script FILE] [--print-state]\n"
           "               [--pref KEY=INTEGER]... [--language NAME] [--fixed-dt SECONDS] [--frames N]\n"
           "               [--services URL] [--ads fill|no-fill|offline] [--ad-seconds S]\n"
           "               [--store ok|offline|error] [--clock YYYY-MM-DDTHH:MM:SS] [--zone NAME] [--seed N]\n"
           "       velmora --check-building FILE\n"
           "       velmora --translate-phrases KEY... [--translate-endpoint URL]\n"
           "       velmora --render-pictures DIR\n"
           "       velmora --contact-sheet FILE\n"
           "       velmora --help\n"
           "Plays the world or building model named; without either it starts the game as a player's launch\n"
           "does (the start-up scene, then the tutorial level or the menu). It opens a window when a display\n"
           "is there and plays headless otherwise.\n"
           "  --help, -h        print this and exit\n"
           "  --headless        play without a window: nothing is drawn, frames run at the fixed frame time\n"
           "  --data-dir DIR    keep saves and preferences in DIR instead of the default data folder\n"
           "  --world ID        play the catalogue's world ID\n"
           "  --building FILE   play a building model with no world\n"
           "  --script FILE     input script to play (docs/headless-play.md); without one the run ends once\n"
           "                    the level has started and run its first frames (a window stays open)\n"
           "  --print-state     print the state of the level or menu as one JSON line at the end\n"
           "  --pref KEY=INTEGER  store an integer preference before the game starts (repeatable)\n"
           "  --fixed-dt S      frame time of each headless or off-screen frame in seconds (default 1/60)\n"
           "  --frames N        frames run once the level has started, without a script (default 5)\n"
           "  --language NAME   play in this language (English, Russian, Thai, ...), stored as the player's\n"
           "                    choice before the level opens, so later runs keep it\n"
           "  --services URL    use the online services at URL (http:// or https://); without it the game is offline\n"
           "  --ads MODE        the local ad network: fill (default), no-fill (every load fails) or offline\n"
           "  --ad-seconds S    length of a full-screen advertisement in seconds (default 5)\n"
           "  --store MODE      the local store: ok (default), offline (nothing can be bought) or error (the\n"
           "                    store refuses every purchase after its sheet)\n"
           "  --clock TIME      the local wall time at launch, YYYY-MM-DDTHH:MM:SS; the clock then moves with the "
           "frames\n"
           "  --zone NAME       the local time zone, a tz database name such as Europe/Berlin (default: the "
           "machine's)\n"
           "  --seed N          seed of the game's random source (bonus draws, spins, bursts); default a fixed seed\n"
           "  --check-building FILE  report every problem of a building model and exit (non-zero when any)\n"
           "  --translate-phrases KEY...  fill the languages of content/localization/ that lack these phrases\n"
           "                    with machine translations of the start language's text, then exit (non-zero\n"
           "                    when an entry stayed missing); an authoring step, docs/localization.md\n"
           "  --translate-endpoint URL  the translation service (http:// or https://); default: the address\n"
           "                    \"translation\".\"endpoint\" of content/settings.json\n"
           "  --render-pictures DIR  draw every catalogue world's unfinished and finished pictures off-screen\n"
           "                    into DIR where the catalogue's keys put them (DIR content: the shipped ones) and "
           "exit\n"
           "  --contact-sheet FILE  tile every catalogue world's finished picture with its name into one PNG and "
           "exit\n";
}

namespace {

/// A name of the system's tz database: a file under its folder, reached without leaving it.
bool IsKnownZone(const std::string& name) {
    // A leading '/' has to go because joining an absolute path with operator/ would discard the
    // zone folder.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    if (!std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+';
        }))
        return false;
    // TZDIR replaces the usual folder when it is set and not empty.
    const char* folder = std::getenv("TZDIR");
    std::error_code error;
    // Only a regular file counts, so a region folder such as "Europe" is refused while
    // "Europe/Berlin" passes if installed. The error_code overload makes a failed lookup answer
    // false instead of throwing.
    return std::filesystem::is_regular_file(
        std::filesystem::path(folder && *folder ? folder : "/usr/share/zoneinfo") / name, error);
}

}  // namespace

// Returns nothing on success and the first error otherwise; the checks on combinations run only
// when every argument has been accepted. A repeated option overwrites its earlier value, except
// --pref and --translate-phrases, which add to their lists.
std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken even when it begins with "--". At the end of the list
        // it returns false and leaves into alone, which is why messages then show ''.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            // The display options (app/WindowOptions.h) act on it; here it only needs to be known.
        } else if (arg == "--help" || arg == "-h") {
            // Only noted: parsing goes on, so an unknown option after --help is still an error.
            out.help = true;
        } else if (arg == "--data-dir") {
            if (!value(text) || text.empty()) return "--data-dir needs a folder";
            out.dataDir = text;
        } else if (arg == "--check-building") {
            if (!value(text) || text.empty()) return "--check-building needs a building file";
            out.checkBuilding = text;
        } else if (arg == "--translate-phrases") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) out.translatePhrases.push_back(args[++i]);
            // The loop above stops at the first argument beginning with "--", so further options
            // may follow the keys.
            if (out.translatePhrases.empty()) return "--translate-phrases needs at least one phrase key";
        } else if (arg == "--translate-endpoint") {
            // rfind with position 0 can only match at the very start, which makes it a prefix
            // test.
            if (!value(text) || (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0))
                return fmt::format("--translate-endpoint needs an http:// or https:// address (got '{}')", text);
            while (text.back() == '/') text.pop_back();
            out.translateEndpoint = text;
        } else if (arg == "--render-pictures") {
            if (!value(text) || text.empty()) return "--render-pictures needs a folder";
            out.renderPictures = text;
        } else if (arg == "--contact-sheet") {
            if (!value(text) || text.empty()) return "--contact-sheet needs a file";
            out.contactSheet = text;
        } else if (arg == "--frames") {
            // ParseNumber accepts "-3" for an int, hence the separate test for negatives.
            if (!value(text) || !ParseNumber(text, out.frames) || out.frames < 0)
                return fmt::format("--frames needs a whole number of frames, 0 or more (got '{}')", text);
            // Tells an explicit "--frames 5" from the default of 5; RunHeadlessPlay uses its own
            // count when this is false.
            out.framesGiven = true;
        } else if (arg == "--world") {
            if (!value(text) || text.empty()) return "--world needs a world identifier";
            out.world = text;
        } else if (arg == "--building") {
            if (!value(text) || text.empty()) return "--building needs a building file";
            out.building = text;
        } else if (arg == "--script") {
            if (!value(text) || text.empty()) return "--script needs a script file";
            out.script = text;
        } else if (arg == "--print-state") {
            out.printState = true;
        } else if (arg == "--pref") {
            if (!value(text)) return "--pref needs KEY=INTEGER";
            const std::size_t equals = text.find('=');
            int number = 0;
            // Splits at the first '=': "volume=-3" gives ("volume", -3), while "a=b=3" fails
            // because "b=3" is no number. An empty key or a value outside int is refused too.
            if (equals == std::string::npos || equals == 0 || !ParseNumber(text.substr(equals + 1), number))
                return fmt::format("--pref needs KEY=INTEGER (got '{}')", text);
            out.prefs.emplace_back(text.substr(0, equals), number);
        } else if (arg == "--language") {
            if (!value(text) || text.empty()) return "--language needs a language name, such as English or Thai";
            out.language = text;
        } else if (arg == "--services") {
            if (!value(text) || (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0))
                return fmt::format("--services needs an http:// or https:// address (got '{}')", text);
            while (text.back() == '/') text.pop_back();
            out.services = text;
        } else if (arg == "--ads") {
            // The result can be ignored: with no value, text stays empty, matches no mode and ends
            // in the error below.
            value(text);
            if (text == "fill")
                out.ads = engine::AdFill::Fill;
            else if (text == "no-fill")
                out.ads = engine::AdFill::NoFill;
            else if (text == "offline")
                out.ads = engine::AdFill::Offline;
            else
                return fmt::format("--ads needs fill, no-fill or offline (got '{}')", text);
        } else if (arg == "--ad-seconds") {
            // Written as !(x > 0) so that NaN is refused as well, since every comparison with NaN
            // is false. The upper limit also stops infinity.
            if (!value(text) || !ParseNumber(text, out.adSeconds) || !(out.adSeconds > 0) || out.adSeconds > 600)
                return fmt::format("--ad-seconds needs a number of seconds above 0, at most 600 (got '{}')", text);
        } else if (arg == "--store") {
            value(text);
            if (text == "ok")
                out.store = engine::StoreMode::Ok;
            else if (text == "offline")
                out.store = engine::StoreMode::Offline;
            else if (text == "error")
                out.store = engine::StoreMode::Error;
            else
                return fmt::format("--store needs ok, offline or error (got '{}')", text);
        } else if (arg == "--clock") {
            // The parsed time is assigned inside the condition, so a bad text leaves out.clock
            // empty.
            if (!value(text) || !(out.clock = ParseWallTime(text)))
                return fmt::format("--clock needs a local date and time YYYY-MM-DDTHH:MM:SS (got '{}')", text);
        } else if (arg == "--zone") {
            if (!value(text) || !IsKnownZone(text))
                return fmt::format("--zone needs a time zone of the tz database, such as Europe/Berlin (got '{}')",
                                   text);
            out.zone = text;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            // Nineteen digits are the most that always fit: 9,999,999,999,999,999,999 is below the
            // uint64_t limit of about 1.8e19, while a twenty-digit number may not be. With the
            // length and digits checked, std::stoull cannot throw.
            if (!value(text) || text.empty() || text.size() > 19 ||
                !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return fmt::format("--seed needs a whole number, 0 or more (got '{}')", text);
            seed = std::stoull(text);
            out.seed = seed;
        } else if (arg == "--fixed-dt") {
            // The negated comparison refuses NaN along with zero and negative times.
            if (!value(text) || !ParseNumber(text, out.fixedDt) || !(out.fixedDt > 0))
                return fmt::format("--fixed-dt needs a positive number of seconds (got '{}')", text);
        } else {
            return fmt::format("unknown option '{}'", arg);
        }
    }
    // From here on the whole list is known, so the order in which the options were given does not
    // matter.
    if (!out.world.empty() && !out.building.empty()) return "--world and --building cannot be used together";
    if (out.playsLevel() && !out.checkBuilding.empty()) return "--check-building cannot be used with a level to play";
    if (!out.translatePhrases.empty() && (out.playsLevel() || !out.checkBuilding.empty()))
        return "--translate-phrases cannot be used with a level to play or --check-building";
    if (!out.translateEndpoint.empty() && out.translatePhrases.empty())
        return "--translate-endpoint needs --translate-phrases";
    if (out.playsLevel() && !out.renderPictures.empty()) return "--render-pictures cannot be used with a level to play";
    if (out.playsLevel() && !out.contactSheet.empty()) return "--contact-sheet cannot be used with a level to play";
    return std::nullopt;
}

}  // namespace app
