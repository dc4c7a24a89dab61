#pragma once
// GlWindow: the SDL window with its OpenGL ES 3.0 context, on a display or off-screen (SDL's
// off-screen video driver: no X server needed, the pictures are only read back). It owns SDL's
// video subsystem while it lives.

#include "app/gl/FrameTarget.h"

#include <array>
#include <memory>
#include <string>

struct SDL_Window;

namespace app {

struct WindowSettings {
    int width = 720;  // pixels
    int height = 1280;
    bool offscreen = false;
    bool resizable = true;
    bool vsync = true;
    std::string title = "Velmora";
};

class GlWindow;

struct GlWindowOpen {
    std::unique_ptr<GlWindow> window;
    std::string error;  // empty when window is set
};

class GlWindow {
public:
    /// Opens the window and makes its context current; an error text naming what failed otherwise.
    [[nodiscard]] static GlWindowOpen Open(const WindowSettings& settings);
    /// Whether a display is there to open a window on: DISPLAY or WAYLAND_DISPLAY is set and SDL's
    /// video starts with it.
    static bool DisplayAvailable();
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Copies the picture (the play area's) into the window's play area, with bars beside it
    /// when the window is wider, and shows it. Off-screen nothing is shown, and the call waits
    /// for the frame presented before this one, as a swap would: one frame at most waits behind.
    void Present(const gl::FrameTarget& picture);
    /// The drawable size in pixels (off-screen: the size asked for; the window is not drawn).
    int pixelWidth() const;
    int pixelHeight() const;
    /// Pixels of the drawable per window coordinate (above 1 on high-density screens).
    float pixelScale() const;
    bool offscreen() const { return isOffscreen; }
    /// Whether presenting waits for the display's refresh.
    bool synced() const { return vsync; }
    SDL_Window* sdl() const { return window; }

private:
    GlWindow() = default;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool isOffscreen = false;
    bool vsync = false;
    std::array<int, 2> offscreenSize{0, 0};  // the play area off-screen, in pixels
    GLsync frameInFlight = nullptr;          // off-screen: the frame presented last, until the next
};

}  // namespace app
