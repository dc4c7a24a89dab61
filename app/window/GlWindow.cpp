#include "app/window/GlWindow.h"

#include "app/window/PlayArea.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>

namespace app {

bool GlWindow::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0')) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real =
        driver != nullptr && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

GlWindowOpen GlWindow::Open(const WindowSettings& settings) {
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as touches and the mouse as the mouse; neither is dressed up as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {nullptr, fmt::format("the video system does not start: {}", SDL_GetError())};

    std::unique_ptr<GlWindow> self(new GlWindow());
    self->isOffscreen = settings.offscreen;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into pictures of its own
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.offscreen) flags |= SDL_WINDOW_HIDDEN;
    // Off-screen the window only holds the GL context: every frame is drawn into the game's own
    // picture and its surface is never drawn to, so it is the smallest there is, and the size
    // asked for is the play area's (pixelWidth, pixelHeight).
    const int surfaceWidth = settings.offscreen ? 1 : settings.width;
    const int surfaceHeight = settings.offscreen ? 1 : settings.height;
    self->offscreenSize = {settings.width, settings.height};
    self->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    surfaceWidth, surfaceHeight, flags);
    if (self->window == nullptr) {
        std::string error = fmt::format("the window does not open: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, error};
    }
    self->context = SDL_GL_CreateContext(self->window);
    if (self->context == nullptr) {
        std::string error = fmt::format("no OpenGL ES 3.0 context: {}", SDL_GetError());
        SDL_DestroyWindow(self->window);
        self->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, error};
    }
    SDL_GL_MakeCurrent(self->window, self->context);
    self->vsync = settings.vsync && !settings.offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (!self->vsync) SDL_GL_SetSwapInterval(0);
    return {std::move(self), {}};
}

GlWindow::~GlWindow() {
    if (frameInFlight != nullptr) glDeleteSync(frameInFlight);
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlWindow::pixelWidth() const {
    if (isOffscreen) return offscreenSize[0];
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int GlWindow::pixelHeight() const {
    if (isOffscreen) return offscreenSize[1];
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}

float GlWindow::pixelScale() const {
    if (isOffscreen) return 1.0f;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return w > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(w) : 1.0f;
}

void GlWindow::Present(const gl::FrameTarget& picture) {
    if (isOffscreen) {
        // Nothing is shown, but frames are let through as a window's swap lets them: at most one
        // waits behind the one being drawn. A driver left to queue frame after frame keeps what
        // each holds (a software one gained hundreds of megabytes a second) as long as the run goes.
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (frameInFlight != nullptr) {
            glClientWaitSync(frameInFlight, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(frameInFlight);
        }
        frameInFlight = drawn;
        return;
    }
    const PlayArea area = PlayArea::Fit(pixelWidth(), pixelHeight());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, area.windowWidth, area.windowHeight);
    glClearColor(PlayArea::BarRgb[0] / 255.0f, PlayArea::BarRgb[1] / 255.0f, PlayArea::BarRgb[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer());
    glBlitFramebuffer(0, 0, picture.width(), picture.height(), area.x, area.y, area.x + area.width,
                      area.y + area.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window);
}

}  // namespace app
