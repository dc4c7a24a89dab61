#pragma once
// Playing a level without a window: opens a world of the catalogue or a building model, plays an
// input script through the game's real pointer events at a fixed frame time, and prints the
// level's state. Bad input ends with a message on stderr and a non-zero exit.

#include "app/CommandLine.h"
#include "engine/input/ScriptedInput.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// --- Playing on a screen ---

/// The screen a play run draws on, when it has one (a window or the off-screen surface). It is
/// opened once the engine exists and goes before the engine does.
class PlayScreen {
public:
    virtual ~PlayScreen() = default;
    /// Script commands the screen adds to the level's own.
    virtual engine::ScriptCommands Commands() = 0;
    /// Runs one frame, calling beforeFrame with the frame's seconds just before the engine's
    /// frame; false once the player has closed the window.
    virtual bool Frame(const std::function<void(double seconds)>& beforeFrame) = 0;
    /// The run goes on after the script (or the first frames) until the window is closed.
    virtual bool staysOpen() const = 0;
    /// After the last frame; the run's exit code.
    virtual int Finish() = 0;
};

/// Opens the screen for the engine, or gives nothing and says why in `error`.
using PlayScreenOpener = std::function<std::unique_ptr<PlayScreen>(engine::Engine& engine, std::string& error)>;

/// Exit codes: 0 played, 1 the level could not be opened or played, 2 a bad script. With a screen
/// opener the level is drawn on that screen and its frames run there.
int RunHeadlessPlay(const CommandLine& options, const PlayScreenOpener& openScreen = {});

}  // namespace app
