#pragma once
// A headless run of the engine: a small scene that turns a building block for a few frames and
// reports what happened, used by ./run until the window exists.

#include "app/CommandLine.h"

namespace app {

int RunHeadlessDemo(const CommandLine& options);

}  // namespace app
