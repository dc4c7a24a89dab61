#pragma once
// Engine: owns every subsystem of one running game (time, scenes, routines, tweens, the main-thread
// queue, the wall clock and time zone, the data folder, the render state and back-end, the ray
// casts, the web client and the online services). Exactly one engine is current at a time; the
// static facades (Time, SceneManager, Application, ...) forward to it. Tests build their own
// engine and throw it away.

#include "engine/audio/AudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/loop/MainThread.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/scene/SceneSystem.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SdkServices.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class PhysicsWorld;
class RenderBackend;
class RenderWorld;
class InterfaceSystem;

struct NetOptions {
    std::string servicesUrl{};      // base address of the online services, no trailing '/'; empty: offline
    std::string reachabilityUrl{};  // probed by the reachability check; empty: the services address
    HttpClientOptions http{};
};

struct EngineOptions {
    std::filesystem::path dataDir;  // empty: no data folder (nothing is stored)
    std::unique_ptr<Clock> clock;   // empty: the system clock
    TimeZone zone = TimeZone::System();
    bool developmentBuild = false;
    NetOptions net{};
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one whole frame; realDeltaSeconds is the wall time since the previous frame.
    void RunFrame(double realDeltaSeconds);
    /// Going to the background sends OnApplicationPause(true) at once; coming back sends
    /// OnApplicationPause(false) at the start of the next frame.
    void SetPaused(bool paused);
    bool isPaused() const { return paused; }
    /// Sends OnApplicationQuit to every component and marks the engine as quitting.
    void Quit();
    bool quitRequested() const { return quitting; }

    TimeState& time() { return timeState; }
    SceneSystem& scenes() { return *sceneSystem; }
    RoutineScheduler& routines() { return *routineScheduler; }
    TweenSystem& tweens() { return *tweenSystem; }
    MainThreadQueue& mainThread() { return mainQueue; }
    InputState& input() { return inputState; }
    GestureSystem& gestures() { return gestureSystem; }
    ScreenInfo& screen() { return screenInfo; }
    RenderWorld& render() { return *renderWorld; }
    PhysicsWorld& physics() { return *physicsWorld; }
    RenderBackend& renderBackend() { return *backend; }
    /// Replaces the render back-end; nullptr restores the null back-end that draws nothing.
    void SetRenderBackend(std::unique_ptr<RenderBackend> newBackend);
    InterfaceSystem& ui() { return *interfaceSystem; }
    AudioBackend& audio() { return *audioBackend; }
    /// Replaces the sound back-end (empty: the silent one); set it before anything plays.
    void SetAudioBackend(std::unique_ptr<AudioBackend> newBackend);

    Clock& clock() { return *wallClock; }
    void SetClock(std::unique_ptr<Clock> newClock) { wallClock = std::move(newClock); }
    const TimeZone& zone() const { return localZone; }
    void SetZone(TimeZone newZone) { localZone = std::move(newZone); }
    const std::filesystem::path& dataDir() const { return dataFolder; }
    bool isDevelopmentBuild() const { return developmentBuild; }
    /// The event analytics service (JSON lines in the data folder unless replaced).
    IAnalytics& analytics() { return *analyticsService; }
    void SetAnalytics(std::unique_ptr<IAnalytics> service) { analyticsService = std::move(service); }
    /// Ad mediation, attribution and the purchase store; empty slots until installed.
    SdkServices& sdk() { return sdkServices; }
    /// The web client; its answers run in the frame's main-thread phase.
    IHttpClient& http() { return *httpClient; }
    Reachability& reachability() { return *reachabilityCheck; }
    /// The online services' base address; empty when the game runs offline.
    const std::string& servicesUrl() const { return servicesAddress; }
    IRemoteConfig& remoteConfig() { return *remoteConfigService; }
    PrefStore& prefs() { return *prefStore; }
    RandomSource& randomSource() { return generalRandom; }
    /// Opens an address outside the game (a store page, a web page). Without one set, the request
    /// is only logged; the platform layer sets one that hands the address to the system.
    using UrlOpener = std::function<void(const std::string& url)>;
    void SetUrlOpener(UrlOpener opener) { urlOpener = std::move(opener); }
    const UrlOpener& urlOpenerInUse() const { return urlOpener; }

    Event<bool> applicationPaused;  // for listeners that are not components
    Event<> applicationQuitting;

private:
    TimeState timeState;
    std::unique_ptr<Clock> wallClock;
    TimeZone localZone;
    std::filesystem::path dataFolder;
    bool developmentBuild = false;
    std::unique_ptr<PrefStore> prefStore;  // outlives the scenes, whose last steps may still write
    RandomSource generalRandom;
    UrlOpener urlOpener;
    MainThreadQueue mainQueue;
    std::string servicesAddress;
    std::unique_ptr<IHttpClient> httpClient;  // before the services that send through it
    std::unique_ptr<Reachability> reachabilityCheck;
    std::unique_ptr<IRemoteConfig> remoteConfigService;
    InputState inputState;
    GestureSystem gestureSystem;
    ScreenInfo screenInfo;
    std::unique_ptr<RenderBackend> backend;
    std::unique_ptr<RenderWorld> renderWorld;
    std::unique_ptr<PhysicsWorld> physicsWorld;
    std::unique_ptr<AudioBackend> audioBackend = std::make_unique<NullAudioBackend>();
    std::unique_ptr<RoutineScheduler> routineScheduler;
    std::unique_ptr<TweenSystem> tweenSystem;
    std::unique_ptr<SceneSystem> sceneSystem;
    std::unique_ptr<IAnalytics> analyticsService;
    SdkServices sdkServices;
    std::unique_ptr<InterfaceSystem> interfaceSystem;
    Engine* previous = nullptr;
    bool paused = false;
    bool resumePending = false;
    bool quitting = false;
};

/// Application-wide queries and settings of the current engine.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool isDevelopmentBuild();
    static const std::filesystem::path& persistentDataPath();
    /// The wall clock's instant, in microseconds since the Unix epoch (UTC).
    static UnixMicros NowUtc();
    static const TimeZone& localZone();
    /// Asks the platform to open the address (a store page, a web page); an empty one is refused
    /// with a log line. The game does not learn whether it opened.
    static void OpenUrl(const std::string& url);
};

}  // namespace engine
