/*
 * Drives an engine frame by frame on a clock that the test controls. Each way of stepping ends in
 * Frame, which moves the wall clock and then runs the engine with the same delta. The engine owns
 * the clock, and `fixedClock` is a plain pointer to it, valid only while `eng` lives.
 */
#include "tests/support/TestWorld.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace testing_support {

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    // mkdtemp overwrites the six X's in place, so it needs this writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

TestWorld::TestWorld(TestWorldOptions options)
    : frameSeconds(options.frameSeconds),
      folder(options.dataDir.empty() ? MakeTempFolder() : options.dataDir),
      ownsFolder(options.dataDir.empty()) {
    auto clock = std::make_unique<engine::FixedClock>(options.startUtc);
    fixedClock = clock.get();
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = folder,
                                                                 .clock = std::move(clock),
                                                                 .zone = options.zone,
                                                                 .developmentBuild = false,
                                                                 .net = std::move(options.net)});
    eng->randomSource().Seed(options.randomSeed);
}

TestWorld::~TestWorld() {
    // The engine goes first, so that nothing of it still uses the folder when that is removed.
    eng.reset();
    if (!ownsFolder) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void TestWorld::Frame(double realDelta) {
    fixedClock->AdvanceSeconds(realDelta);
    eng->RunFrame(realDelta);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) Frame(frameSeconds);
}

engine::ScriptedInput& TestWorld::Touch() {
    if (auto* script = dynamic_cast<engine::ScriptedInput*>(eng->input().installedSource())) return *script;
    return engine::ScriptedInput::Install(eng->input());
}

void TestWorld::StepSeconds(double seconds) {
    // Progress is read from the engine's time, not counted in frames. The small tolerance absorbs
    // rounding: sixty steps of 1/60 may sum to just under 1, which would otherwise cost an extra
    // frame.
    const double start = eng->time().time;
    while (eng->time().time - start < seconds - 1e-9) Frame(frameSeconds);
}

bool TestWorld::StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // `done` is tested before the first frame, so a condition that already holds runs none.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        Frame(frameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
