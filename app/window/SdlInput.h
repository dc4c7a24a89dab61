#pragma once
// SdlInput: turns SDL's events into the engine's input and application state. The mouse's left
// button is the primary pointer, SDL's touch fingers are touches (several at once, each with a
// small stable id), the wheel and a right-button drag pinch, Escape and the phone's back key are
// the back key. Losing the window's focus or minimising it pauses the game, getting it back
// resumes it, and closing the window quits. The engine's screen is the window's play area
// (PlayArea): points are moved into it, and a press on a bar at the side is not the game's.

#include "app/window/PlayArea.h"
#include "app/window/TouchIds.h"
#include "engine/core/Math.h"

#include <cstdint>

union SDL_Event;

namespace engine {
class Engine;
}

namespace app {

class GlWindow;

class SdlInput {
public:
    /// Pinch per wheel notch, for the engine's gestures.
    static constexpr float WheelPinch = 0.1f;

    SdlInput(engine::Engine& engine, const GlWindow& window);

    /// Handles every event waiting in SDL's queue.
    void Poll();
    /// Handles one event.
    void Handle(const SDL_Event& event);

    bool quitRequested() const { return quitting; }
    /// The window is minimised: nothing needs drawing.
    bool minimised() const { return isMinimised; }
    /// Where the game stands in the window, as of the last size change.
    const PlayArea& playArea() const { return area; }

private:
    engine::Vec2 WindowPoint(float x, float y) const;
    engine::Vec2 TouchPoint(float x, float y) const;
    void UpdateScreenSize();

    engine::Engine& engine;
    const GlWindow& window;
    TouchIds fingers;  // SDL fingers to touch ids
    PlayArea area;
    int buttonsDown = 0;  // mouse buttons pressed on the play area, as bits of SDL's button numbers
    bool quitting = false;
    bool isMinimised = false;
};

}  // namespace app
