#pragma once
// TestWorld: a headless engine for one test, with a temporary data folder, a fixed wall clock that
// moves with the frames, a fixed frame time, and a capturing log. Everything is thrown away with it.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace testing_support {

struct TestWorldOptions {
    double frameSeconds = 1.0 / 60.0;
    engine::UnixMicros startUtc = 1'735'689'540'000'000;  // 2024-12-31 23:59:00 UTC
    engine::TimeZone zone = engine::TimeZone::Utc();
    engine::NetOptions net{};         // offline unless a services address is given
    std::filesystem::path dataDir{};  // empty: a fresh folder, removed afterwards; else kept
    uint64_t randomSeed = 1;          // the engine's general random source, so every run draws alike
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();

    engine::Engine& engine() { return *eng; }
    engine::FixedClock& clock() { return *fixedClock; }
    engine::CapturingLog& log() { return captured; }
    const std::filesystem::path& dataDir() const { return folder; }

    /// Runs frames of the fixed frame time; the wall clock moves with them.
    void Step(int frames = 1);
    /// Runs frames until at least this much frame time has passed.
    void StepSeconds(double seconds);
    /// Runs frames, giving work beside the frames (a track being composed) a moment between them,
    /// until `done` holds or ten seconds of real time have passed; whether it holds.
    bool StepUntil(const std::function<bool()>& done);
    /// One frame with its own real delta.
    void Frame(double realDelta);
    /// The scripted touch, mouse and key source of this world's input, installed on first use;
    /// steps added to it play as the frames run.
    engine::ScriptedInput& Touch();

    double frameSeconds;

private:
    engine::CapturingLog captured;
    std::filesystem::path folder;
    bool ownsFolder = true;
    engine::FixedClock* fixedClock = nullptr;
    std::unique_ptr<engine::Engine> eng;
};

/// A fresh empty folder under the system's temporary folder, for one test.
std::filesystem::path MakeTempFolder(const std::string& prefix = "velmora-test");

}  // namespace testing_support
