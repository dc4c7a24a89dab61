// Fuzz target: an input script, parsed with the level's own commands (drag-part, tab) as
// --script reads it, then played for a bounded number of frames on a fresh engine with an empty
// scene, so the steps that look for the level find none.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/Engine.h"
#include "game/scenes/HeadlessPlay.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

// Enough frames to play through short moves and waits; a script may ask for far more.
constexpr int MaxFrames = 120;
constexpr double FrameSeconds = 1.0 / 60.0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto clock = std::make_unique<engine::FixedClock>(1'735'689'540'000'000);
    engine::FixedClock& wallClock = *clock;
    engine::Engine eng(engine::EngineOptions{.clock = std::move(clock), .zone = engine::TimeZone::Utc()});
    engine::ScriptedInput& script = engine::ScriptedInput::Install(eng.input());
    if (script.Append(text, "fuzz.txt", game::PlayCommands())) return 0;
    for (int frame = 0; frame < MaxFrames && !script.finished(); ++frame) {
        wallClock.AdvanceSeconds(FrameSeconds);
        eng.RunFrame(FrameSeconds);
    }
    return 0;
}
