#pragma once
// WebInput: the page's events into the engine's input, as SdlInput does on the desktop. Touches
// on the canvas are fingers (the browser's touch identifiers mapped to small stable ids), the mouse
// is the primary pointer, the wheel pinches, Escape and the browser's back navigation are the back
// key; a hidden tab pauses the game. Events arrive between frames and go straight to the engine.

#include "app/window/PlayArea.h"
#include "app/window/TouchIds.h"
#include "engine/core/Math.h"


namespace engine {
class Engine;
}

namespace app {

class WebCanvas;

class WebInput {
public:
    static constexpr float WheelPinch = 0.1f;
    static constexpr double WheelNotchPixels = 100.0;  // a browser's wheel step, in CSS pixels

    WebInput(engine::Engine& engine, WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// Follows the canvas's size into the engine's screen; call before each frame.
    void UpdateScreenSize(bool force = false);
    /// The browser's back navigation (the page's history) as one press of the back key.
    void Back();

    /// Where the game stands in the canvas.
    const PlayArea& playArea() const { return area; }

    // The page's events (html5.h callbacks).
    void Touch(int type, int browserId, double cssX, double cssY);
    void Mouse(int type, int button, double cssX, double cssY);
    void Wheel(double deltaY);
    void KeyChanged(const char* code, bool down);
    void Visible(bool visible);

private:
    engine::Vec2 CanvasPoint(double cssX, double cssY) const;

    engine::Engine& engine;
    WebCanvas& canvas;
    TouchIds fingers;  // the browser's touch identifiers to touch ids
    PlayArea area;
    int buttonsDown = 0;
};

}  // namespace app
