#pragma once
// A small scene of our own that shows everything the window draws, for trying the renderer
// without a level: a cottage of boxes and a roof on a lawn under the level's kind of camera, a
// tray sheet with numbered tabs, a counter and cards holding 3D copies drawn by a second camera,
// and a top bar of round buttons with icons.

#include <string_view>

namespace app {

struct DemoScene {
    static constexpr std::string_view Name = "Window Demo";
    /// The layer the tray's copies are on.
    static constexpr int TrayLayer = 8;

    /// Registers the scene with the current engine's scene manager.
    static void Register();
};

}  // namespace app
