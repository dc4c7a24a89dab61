#pragma once
// The game on a screen, as the desktop program runs it: a level (the first authored building
// unless the command line names one) played in a window or off-screen, with sound, the script's
// screenshots and the one asked for at the end. It is the headless play run with a screen.

#include "app/CommandLine.h"
#include "app/WindowOptions.h"

#include <string_view>

namespace app {

/// The text main prints when it falls back to headless for want of a display.
inline constexpr std::string_view NoDisplayMessage =
    "velmora: no display found (DISPLAY and WAYLAND_DISPLAY are unset, or the video system does not start "
    "with them); running headless instead. Use --offscreen to draw without a display.\n";

/// What Auto means here and now: a window with a display, off-screen without one when a
/// screenshot is asked for, headless otherwise.
DisplayMode ResolveDisplayMode(const WindowOptions& window);

/// Plays the level in a window or off-screen (window.mode is Window or Offscreen); the exit code.
/// Off-screen frames advance options.fixedDt each, as fast as they draw, and the run ends like a
/// headless one; a window runs in real time and, without a script, until it is closed.
int RunOnScreen(CommandLine options, const WindowOptions& window);

}  // namespace app
