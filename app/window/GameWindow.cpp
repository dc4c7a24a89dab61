/*
 * Brings up fonts, GL window, render backend, interface renderer and input in that order, then
 * runs the game one step at a time. A failure on the way returns a null window with the error
 * text, and the half-built object is destroyed. Open passes ownership of the backend to the
 * engine; the window keeps a bare pointer to it and takes it out again on destruction.
 */
#include "app/window/GameWindow.h"

#include "app/gl/ShaderProgram.h"

#include "engine/loop/Engine.h"

#include <SDL.h>
#include <fmt/format.h>

namespace app {

GameWindowOpen GameWindow::Open(engine::Engine& engine, const GameWindowSettings& settings) {
    std::unique_ptr<GameWindow> self(new GameWindow(engine, settings));
    FontLibraryLoad loaded = FontLibrary::Load(FontLibrary::StandardFamilies());
    if (!loaded.fonts) return {nullptr, loaded.error};
    self->fonts = std::move(loaded.fonts);
    self->textSystem = std::make_unique<TextSystem>(*self->fonts);

    GlWindowOpen opened = GlWindow::Open(settings.window);
    if (!opened.window) return {nullptr, opened.error};
    self->glWindow = std::move(opened.window);

    // Programs linked on an earlier launch load from the data folder instead of compiling.
    if (!engine::Application::persistentDataPath().empty())
        gl::ShaderProgram::SetCacheFolder(engine::Application::persistentDataPath() / "shader-cache");
    gl::GlRenderBackend::Creation created = gl::GlRenderBackend::Create();
    if (!created.backend) return {nullptr, created.error};
    self->backend = created.backend.get();
    InterfaceRenderer::Creation ui = InterfaceRenderer::Create(engine.ui(), self->textSystem.get(), *self->backend);
    if (!ui.renderer) return {nullptr, ui.error};
    self->interfaceRenderer = std::move(ui.renderer);
    self->backend->SetOverlay(self->interfaceRenderer.get());
    // The presenter holds a bare pointer, which stays valid because the destructor takes the
    // backend out of the engine before glWindow is destroyed.
    GlWindow* window = self->glWindow.get();
    self->backend->SetPresenter([window](const gl::FrameTarget& picture) { window->Present(picture); });
    engine.SetRenderBackend(std::move(created.backend));

    self->input = std::make_unique<SdlInput>(engine, *self->glWindow);
    return {std::move(self), {}};
}

GameWindow::~GameWindow() {
    // The renderer's GL objects go while the context is still there.
    if (backend != nullptr) engine.SetRenderBackend(nullptr);
    interfaceRenderer.reset();
}

void GameWindow::Step(const std::function<void(double seconds)>& beforeFrame) {
    input->Poll();
    if (input->quitRequested()) return;
    double delta = options.fixedDt;
    // The pacer is asked even while minimised, so its last frame time keeps moving and the first
    // frame after coming back doesn't count the whole absence. A positive fixedDt bypasses it, and
    // with it the wait.
    if (delta <= 0) delta = pacer.NextFrame(engine.time().targetFrameRate, glWindow->synced());
    if (input->minimised()) {
        // Nothing to draw for; wait for the window to come back instead of spinning.
        SDL_WaitEventTimeout(nullptr, 100);
        return;
    }
    if (beforeFrame) beforeFrame(delta);
    engine.RunFrame(delta);
}

}  // namespace app
