#pragma once
// Playing a level without a window: opens a world of the catalogue or a building model, plays an
// input script through the game's real pointer events at a fixed frame time, and prints the
// level's state. Bad input ends with a message on stderr and a non-zero exit.

#include "app/CommandLine.h"

namespace app {

/// Exit codes: 0 played, 1 the level could not be opened or played, 2 a bad script.
int RunHeadlessPlay(const CommandLine& options);

}  // namespace app
