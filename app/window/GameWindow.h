#pragma once
// GameWindow: the game on a screen. It opens the window (or the off-screen surface), puts the GL
// renderer and the interface renderer in the engine, loads the fonts for the interface's texts,
// and runs frames: window events into input, the engine's frame, presenting. It takes the
// renderer out of the engine again before the GL context goes; the engine must outlive it.

#include "app/gl/GlRenderBackend.h"
#include "app/text/FontLibrary.h"
#include "app/text/TextSystem.h"
#include "app/ui/InterfaceRenderer.h"
#include "app/window/FramePacer.h"
#include "app/window/GlWindow.h"
#include "app/window/SdlInput.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct GameWindowSettings {
    WindowSettings window;
    /// Above 0: every frame advances the game by this many seconds, as fast as frames can be drawn
    /// (repeatable runs); 0: real time, paced to the game's frame rate.
    double fixedDt = 0;
};

class GameWindow;

struct GameWindowOpen {
    std::unique_ptr<GameWindow> window;
    std::string error;  // empty when window is set
};

class GameWindow {
public:
    [[nodiscard]] static GameWindowOpen Open(engine::Engine& engine, const GameWindowSettings& settings);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// One frame of the game; beforeFrame (if given) hears the frame's seconds just before the
    /// engine's frame runs. Off-screen nothing is presented; while minimised no frame runs.
    void Step(const std::function<void(double seconds)>& beforeFrame = {});
    /// False once the player closed the window (the engine has been told to quit).
    bool isOpen() const { return !input->quitRequested(); }

    gl::GlRenderBackend& renderer() { return *backend; }
    GlWindow& window() { return *glWindow; }
    TextSystem& text() { return *textSystem; }
    /// Where the game stands in the window (the engine's screen), bars aside.
    const PlayArea& playArea() const { return input->playArea(); }

private:
    GameWindow(engine::Engine& game, const GameWindowSettings& settings) : engine(game), options(settings) {}

    engine::Engine& engine;
    GameWindowSettings options;
    std::unique_ptr<GlWindow> glWindow;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextSystem> textSystem;
    gl::GlRenderBackend* backend = nullptr;  // owned by the engine while the window is open
    std::unique_ptr<InterfaceRenderer> interfaceRenderer;
    std::unique_ptr<SdlInput> input;
    FramePacer pacer;
};

}  // namespace app
