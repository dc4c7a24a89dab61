#include "app/window/WindowApp.h"

#include "app/audio/SdlAudioBackend.h"
#include "app/window/DemoScene.h"
#include "app/window/GameWindow.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"

#include <SDL.h>

#include <cstdio>

namespace app {

DisplayMode ResolveDisplayMode(const WindowOptions& window) {
    if (window.mode != DisplayMode::Auto) return window.mode;
    if (GlWindow::DisplayAvailable()) return DisplayMode::Window;
    return window.screenshot.empty() ? DisplayMode::Headless : DisplayMode::Offscreen;
}

int RunOnScreen(const CommandLine& options, const WindowOptions& window) {
    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    if (auto error = engine::EnsureDataFolder(dataDir)) {
        engine::Log::Error(*error);
        return 1;
    }
    const bool offscreen = window.mode == DisplayMode::Offscreen;
    engine::Engine engine({.dataDir = dataDir, .clock = nullptr});
    // Off-screen runs are tests and recordings: sound goes to SDL's silent driver unless
    // SDL_AUDIODRIVER names another.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
    if (auto audio = SdlAudioBackend::Open()) engine.SetAudioBackend(std::move(audio));

    GameWindowSettings settings;
    settings.window.width = window.width;
    settings.window.height = window.height;
    settings.window.offscreen = offscreen;
    settings.fixedDt = offscreen ? options.fixedDt : 0.0;
    GameWindowOpen opened = GameWindow::Open(engine, settings);
    if (!opened.window) {
        std::fprintf(stderr, "velmora: %s\n", opened.error.c_str());
        return 1;
    }
    GameWindow& screen = *opened.window;

    DemoScene::Register();
    engine::SceneManager::LoadScene(std::string(DemoScene::Name));

    if (offscreen) {
        for (int frame = 0; frame < options.frames && screen.isOpen(); ++frame) screen.Step();
    } else {
        while (screen.isOpen()) screen.Step();
    }

    int status = 0;
    if (!window.screenshot.empty()) {
        if (auto error = SaveScreenshot(screen.renderer(), window.screenshot)) {
            std::fprintf(stderr, "velmora: %s\n", error->c_str());
            status = 1;
        }
    }
    const gl::FrameStats& stats = screen.renderer().lastFrame();
    std::printf("velmora: %llu frames drawn; last frame %d cameras, %d draw calls\n",
                static_cast<unsigned long long>(engine.time().frameCount), stats.cameras, stats.drawCalls);
    return status;
}

}  // namespace app
