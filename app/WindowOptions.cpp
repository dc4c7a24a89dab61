/*
 * Takes the display options out of an argument list and leaves the others, in their order, for the
 * next parser. One pass fills the options and collects the mode flags; conflicts are judged after
 * it, so the order of arguments does not matter. An error leaves the list as it was, though some
 * options may already be set.
 */
#include "app/WindowOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace app {
namespace {

constexpr int LargestSide = 8192;

// Splits at the first x: "720x1280" gives "720" and "1280". The outputs are written only when both
// sides pass.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto whole = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole text must be digits, so "1x2x3" fails on its second part "2x3". An empty side
        // fails too, as from_chars finds no number.
        return error == std::errc() && end == digits.data() + digits.size() && value > 0 && value <= LargestSide;
    };
    const std::string_view all(text);
    int w = 0, h = 0;
    if (!whole(all.substr(0, x), w) || !whole(all.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

std::string WindowUsage() {
    return "  --window          open a window (needs a display); the default when one is there\n"
           "  --offscreen       draw every frame as in a window, with no display (for tests and CI)\n"
           "  --size WxH        window size in pixels (default 720x1280)\n"
           "  --screenshot FILE write the last frame as a PNG at the window size when the run ends\n";
}

std::optional<std::string> TakeWindowOptions(std::vector<std::string>& args, WindowOptions& out) {
    std::vector<std::string> rest;
    std::vector<std::string> modes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--window") {
            out.mode = DisplayMode::Window;
            modes.push_back(arg);
        } else if (arg == "--offscreen") {
            out.mode = DisplayMode::Offscreen;
            modes.push_back(arg);
        } else if (arg == "--headless") {
            out.mode = DisplayMode::Headless;
            modes.push_back(arg);
            rest.push_back(arg);
        } else if (arg == "--size") {
            // A missing value becomes empty text, which ParseSize refuses, so it gets the same
            // message.
            const std::string text = hasValue ? args[++i] : "";
            if (!ParseSize(text, out.width, out.height))
                return fmt::format("--size needs WIDTHxHEIGHT in pixels, each 1 to {} (got '{}')", LargestSide, text);
        } else if (arg == "--screenshot") {
            if (!hasValue || args[i + 1].empty()) return "--screenshot needs a file";
            out.screenshot = args[++i];
        } else {
            rest.push_back(arg);
        }
    }
    // Sorting brings repeats together for unique: --window twice counts as one mode, while
    // --window with --offscreen leaves two and is refused.
    std::sort(modes.begin(), modes.end());
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    if (modes.size() > 1) return fmt::format("choose one of {} and {}", modes[0], modes[1]);
    if (out.mode == DisplayMode::Headless && !out.screenshot.empty())
        return "--screenshot needs a picture: use --window or --offscreen instead of --headless";
    args = std::move(rest);
    return std::nullopt;
}

}  // namespace app
