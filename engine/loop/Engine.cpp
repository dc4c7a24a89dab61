#include "engine/loop/Engine.h"

#include "engine/core/Assert.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineOptions options)
    : wallClock(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      localZone(std::move(options.zone)),
      dataFolder(std::move(options.dataDir)),
      developmentBuild(options.developmentBuild),
      previous(current) {
    current = this;
    routineScheduler = std::make_unique<RoutineScheduler>(timeState);
    tweenSystem = std::make_unique<TweenSystem>();
    sceneSystem = std::make_unique<SceneSystem>(*routineScheduler);
}

Engine::~Engine() {
    // Scenes go first: their components may still hold routines and tweens.
    sceneSystem.reset();
    tweenSystem.reset();
    routineScheduler.reset();
    current = previous;
}

Engine& Engine::Current() {
    ENGINE_ASSERT(current != nullptr, "Engine::Current: no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    if (value) {
        resumePending = false;
        sceneSystem->SendApplicationPause(true);
        applicationPaused.Invoke(true);
    } else {
        resumePending = true;
    }
}

void Engine::SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    audioBackend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void Engine::Quit() {
    if (quitting) return;
    quitting = true;
    sceneSystem->SendApplicationQuit();
    applicationQuitting.Invoke();
}

int Application::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
    Engine::Current().time().targetFrameRate = framesPerSecond;
}
bool Application::isDevelopmentBuild() { return Engine::Current().isDevelopmentBuild(); }
const std::filesystem::path& Application::persistentDataPath() { return Engine::Current().dataDir(); }
UnixMicros Application::NowUtc() { return Engine::Current().clock().NowUtc(); }
const TimeZone& Application::localZone() { return Engine::Current().zone(); }

}  // namespace engine
