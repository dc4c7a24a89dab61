#pragma once
// The command-line options of the game on a screen: which display to run on and at what size,
// and the screenshot to write at the end. They are taken out of the arguments before the rest go
// to the headless command line, so every headless option works with a window too.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class DisplayMode : int {
    Auto = 0,   // a window when a display is there, headless otherwise
    Window,     // --window
    Offscreen,  // --offscreen: drawn like in a window, with no display needed
    Headless,   // --headless: nothing drawn
};

struct WindowOptions {
    DisplayMode mode = DisplayMode::Auto;
    int width = 720;  // --size WxH, pixels
    int height = 1280;
    std::filesystem::path screenshot;  // --screenshot FILE: the last frame, written at the end
};

/// Removes --window, --offscreen, --size and --screenshot (with their values) from args and notes
/// --headless, which stays for the headless parser. An error text for a bad or conflicting option.
[[nodiscard]] std::optional<std::string> TakeWindowOptions(std::vector<std::string>& args, WindowOptions& out);
std::string WindowUsage();

}  // namespace app
