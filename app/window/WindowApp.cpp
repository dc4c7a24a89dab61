/*
 * Supplies the headless play run with a real screen. RunOnScreen turns the options into window
 * settings and hands over a factory, which opens sound and window on the run's engine and wraps
 * them in a WindowScreen. From then on the run drives that object: Frame for each frame, Finish
 * for the closing screenshot and exit status. ResolveDisplayMode belongs before all this, as
 * RunOnScreen treats every mode but Offscreen as a window.
 */
#include "app/window/WindowApp.h"

#include "app/HeadlessPlay.h"
#include "app/audio/SdlAudioBackend.h"
#include "app/window/GameWindow.h"
#include "app/window/Screenshots.h"
#include "engine/loop/Engine.h"

#include <SDL.h>

#include <cstdio>

namespace app {
namespace {

/// The window's side of a play run.
class WindowScreen final : public PlayScreen {
public:
    WindowScreen(std::unique_ptr<GameWindow> opened, const WindowOptions& options, bool staysOpenAfterwards)
        : window(std::move(opened)), settings(options), holdOpen(staysOpenAfterwards) {}

    engine::ScriptCommands Commands() override { return shots.Commands(); }

    // The step comes first so that a screenshot asked for during the frame shows that frame, and
    // it is written even when the window closes in it.
    bool Frame(const std::function<void(double)>& beforeFrame) override {
        window->Step(beforeFrame);
        shots.WriteDue(window->renderer(), window->playArea());
        return window->isOpen();
    }

    bool staysOpen() const override { return holdOpen; }

    // A failed screenshot turns the status to 1, but the frame statistics are printed all the
    // same.
    int Finish() override {
        int status = 0;
        if (!settings.screenshot.empty()) {
            if (auto error = SaveScreenshot(window->renderer(), settings.screenshot, window->playArea())) {
                std::fprintf(stderr, "velmora: %s\n", error->c_str());
                status = 1;
            }
        }
        const gl::FrameStats& stats = window->renderer().lastFrame();
        std::fprintf(stderr, "velmora: last frame drew %d cameras in %d draw calls\n", stats.cameras, stats.drawCalls);
        return status;
    }

private:
    std::unique_ptr<GameWindow> window;
    WindowOptions settings;
    bool holdOpen;
    ScreenshotQueue shots{true};
};

}  // namespace

DisplayMode ResolveDisplayMode(const WindowOptions& window) {
    if (window.mode != DisplayMode::Auto) return window.mode;
    if (GlWindow::DisplayAvailable()) return DisplayMode::Window;
    // With no display, only a requested final screenshot makes drawing worthwhile; screenshot
    // lines inside a script are not looked at here.
    return window.screenshot.empty() ? DisplayMode::Headless : DisplayMode::Offscreen;
}

int RunOnScreen(CommandLine options, const WindowOptions& window) {
    const bool offscreen = window.mode == DisplayMode::Offscreen;
    GameWindowSettings settings;
    settings.window.width = window.width;
    settings.window.height = window.height;
    settings.window.offscreen = offscreen;
    // 0.0 leaves a window on real time.
    settings.fixedDt = offscreen ? options.fixedDt : 0.0;
    const bool staysOpen = !offscreen && options.script.empty();

    return RunHeadlessPlay(options, [&](engine::Engine& engine, std::string& error) -> std::unique_ptr<PlayScreen> {
        // Off-screen runs are tests and recordings: their sound goes to SDL's silent driver unless
        // SDL_AUDIODRIVER names another.
        if (offscreen) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
        // Sound is optional: if it does not open, the run goes on without this back-end, whereas a
        // window that fails ends the setup with its error text.
        if (auto audio = SdlAudioBackend::Open()) engine.SetAudioBackend(std::move(audio));
        GameWindowOpen opened = GameWindow::Open(engine, settings);
        if (!opened.window) {
            error = opened.error;
            return nullptr;
        }
        return std::make_unique<WindowScreen>(std::move(opened.window), window, staysOpen);
    });
}

}  // namespace app
