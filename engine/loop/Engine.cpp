/*
 * Builds the engine's systems in dependency order, tears them down, and forwards the static
 * Application calls to the running engine. Construction makes the new engine current and remembers
 * the one before it; destruction puts that one back, so nested engines must end in reverse order
 * of creation. Pause and quit requests go to the scenes first, then to the engine's own listeners.
 */
#include "engine/loop/Engine.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/net/PlatformHttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/NrbfFile.h"
#include "engine/ui/InterfaceSystem.h"

#include <fmt/format.h>

namespace engine {
namespace {
Engine* current = nullptr;
constexpr std::string_view OpenUrlLine = "OpenURL: {0}";
constexpr std::string_view OpenUrlRefusedLine = "OpenURL: no address given";
}  // namespace

Engine::Engine(EngineOptions options)
    : wallClock(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      localZone(std::move(options.zone)),
      dataFolder(std::move(options.dataDir)),
      developmentBuild(options.developmentBuild),
      servicesAddress(std::move(options.net.servicesUrl)),
      previous(current) {
    // Set before any system is built, so code reached from their constructors can already call
    // Current().
    current = this;
    // An empty folder stays an empty path: joining it would give a bare file name, relative to the
    // working directory.
    prefStore = std::make_unique<PrefStore>(dataFolder.empty() ? dataFolder : dataFolder / PrefStore::FileName);
    renderWorld = std::make_unique<RenderWorld>(screenInfo);
    physicsWorld = std::make_unique<PhysicsWorld>();
    // Null installs the NullRenderBackend; renderWorld must exist by now, because the call hands
    // the backend to it.
    SetRenderBackend(nullptr);
    routineScheduler = std::make_unique<RoutineScheduler>(timeState);
    tweenSystem = std::make_unique<TweenSystem>();
    sceneSystem = std::make_unique<SceneSystem>(*routineScheduler);
    httpClient = MakePlatformHttpClient(mainQueue, std::move(options.net.http));
    // Reads servicesAddress because options.net.servicesUrl was already moved from in the
    // initializer list.
    reachabilityCheck = std::make_unique<Reachability>(
        *httpClient, mainQueue, options.net.reachabilityUrl.empty() ? servicesAddress : options.net.reachabilityUrl);
    remoteConfigService = std::make_unique<HttpRemoteConfig>(HttpRemoteConfig::Setup{
        .http = *httpClient,
        .mainThread = mainQueue,
        .clock = *wallClock,
        .servicesUrl = servicesAddress,
        .storeFile = dataFolder.empty() ? std::filesystem::path() : dataFolder / HttpRemoteConfig::FileName});
    auto events = std::make_unique<JsonLinesAnalytics>(
        dataFolder.empty() ? std::filesystem::path() : dataFolder / "analytics.jsonl", *wallClock);
    // Uploading needs both an address to send to and a folder for the outbox file; otherwise no
    // outbox is attached.
    if (!servicesAddress.empty() && !dataFolder.empty())
        events->UploadTo(std::make_unique<AnalyticsOutbox>(*httpClient, *wallClock, servicesAddress,
                                                           dataFolder / AnalyticsOutbox::FileName));
    analyticsService = std::move(events);
    interfaceSystem = std::make_unique<InterfaceSystem>(inputState);
}

Engine::~Engine() {
    // Scenes go first: their components may still hold routines and tweens.
    sceneSystem.reset();
    tweenSystem.reset();
    routineScheduler.reset();
    // Saves still being written land before whoever ran the engine may clear its data folder.
    NrbfFile::WaitUntilWritten();
    // Restored last, so scene teardown above still finds this engine through Current(); members
    // destroyed after this body no longer do.
    current = previous;
}

Engine& Engine::Current() {
    ENGINE_ASSERT(current != nullptr, "Engine::Current: no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::SetRenderBackend(std::unique_ptr<RenderBackend> newBackend) {
    backend = newBackend ? std::move(newBackend) : std::make_unique<NullRenderBackend>();
    renderWorld->UseBackend(*backend);
}

// Pausing is announced at once, while resuming only sets resumePending. Pausing again before that
// flag is used clears it, so the resume is dropped. Repeating the present state does nothing.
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

void Engine::SetAudioBackend(std::unique_ptr<AudioBackend> newBackend) {
    audioBackend = newBackend ? std::move(newBackend) : std::make_unique<NullAudioBackend>();
}

void Engine::Quit() {
    if (quitting) return;
    // Set before the callbacks, so a handler that calls Quit() again returns at once instead of
    // recursing.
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

void Application::OpenUrl(const std::string& url) {
    if (url.empty()) {
        Log::Warning(std::string(OpenUrlRefusedLine));
        return;
    }
    Log::Info(fmt::format(OpenUrlLine, url));
    // With no opener set, the log line is the only effect.
    if (const Engine::UrlOpener& opener = Engine::Current().urlOpenerInUse()) opener(url);
}

}  // namespace engine
