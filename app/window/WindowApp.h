#pragma once
// The game on a screen, as the desktop program runs it: the engine, the window (or off-screen
// surface), sound, the scene to play, the frames, and the screenshot at the end.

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

/// Runs the game in a window or off-screen (window.mode is Window or Offscreen); the exit code.
/// Off-screen runs advance options.fixedDt a frame, as fast as they can draw, for options.frames
/// frames; a window runs in real time until it is closed.
int RunOnScreen(const CommandLine& options, const WindowOptions& window);

}  // namespace app
