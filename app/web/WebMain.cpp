// velmora in the page: the same game as the desktop program, launched as a player's launch is (the
// start-up scene, then the tutorial or "Menu"), with the page's canvas, input, fetch and storage.
// The data folder is /data, the browser's lasting storage (IDBFS), read in before the game starts
// and written back after every save (Module.velmoraDataWritten in tools/web/index.html).

#include "app/gl/GlRenderBackend.h"
#include "app/gl/ShaderProgram.h"
#include "app/text/FontLibrary.h"
#include "app/text/TextSystem.h"
#include "app/ui/InterfaceRenderer.h"
#include "app/web/WebAudioBackend.h"
#include "app/web/WebCanvas.h"
#include "app/web/WebInput.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SharedState.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/Translation.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/StartupScene.h"
#include "game/services/AdManager.h"
#include "game/services/OutsideServices.h"
#include "game/services/RemoteSettings.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* DataFolder = "/data";
constexpr std::string_view BootScene = "Boot";
constexpr double LongestFrameSeconds = 0.25;  // a tab coming back does not jump the game ahead

/// Everything the running page holds, made once the data folder has been read in.
class WebGame {
public:
    /// An error text when the game cannot start in this browser. A language (the page's
    /// ?language=NAME, as the desktop's --language) is stored as the player's choice; a world
    /// (?world=ID, as --world) opens that world's level instead of the player's launch.
    std::string Start(const std::string& servicesUrl, const std::string& language, const std::string& world);
    /// One frame at the browser's animation time (milliseconds); false stops the loop.
    bool Frame(double now);
    void Back() {
        if (input) input->Back();
    }
    std::string State() const { return game::StateLine(); }
    /// Where a thing of the game is on the page, in CSS pixels from the canvas's top left, as
    /// {"x":..,"y":..}, or "null": `node NAME` (an interface element's centre), `part ID` (the
    /// part's tray thumbnail), `spot ID` (the point a finger drops the part on). For the tests,
    /// which then touch the page there as a player would.
    std::string Where(std::string_view kind, const std::string& what) const;
    /// The next move of a player's finger, as {"kind":..,"from":{..},"to":{..}} in the same CSS
    /// pixels, or "null" when there is none: `part ID TURNS SCROLLS` brings the part onto its spot
    /// (game::NextDragMove; kind tab, swipe, scroll or drag), `world ID` opens the world from the
    /// menu (game::NextWorldMove; kind tab, open-age, drag or card).
    std::string Move(std::string_view kind, const std::string& what) const;

private:
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<app::WebCanvas> canvas;
    std::unique_ptr<app::FontLibrary> fonts;
    std::unique_ptr<app::TextSystem> text;
    std::unique_ptr<app::InterfaceRenderer> interfaceRenderer;
    std::unique_ptr<app::WebInput> input;
    double lastFrame = -1;

    /// A play-area point (pixels, origin bottom left) as {"x":..,"y":..} in the canvas's CSS pixels.
    std::string OnPage(engine::Vec2 point) const;
};

std::string WebGame::Start(const std::string& servicesUrl, const std::string& language,
                           const std::string& world) {
    if (auto error = engine::EnsureDataFolder(DataFolder)) return *error;
    engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.dataDir = DataFolder, .net = {.servicesUrl = servicesUrl}});
    engine->sdk().ads = std::make_unique<engine::SimulatedAdNetwork>(engine::SimulatedAdOptions{});
    engine->sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
        game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));

    app::FontLibraryLoad loaded = app::FontLibrary::Load(app::FontLibrary::StandardFamilies());
    if (!loaded.fonts) return loaded.error;
    fonts = std::move(loaded.fonts);
    text = std::make_unique<app::TextSystem>(*fonts);
    app::WebCanvasOpen opened = app::WebCanvas::Open();
    if (!opened.canvas) return opened.error;
    canvas = std::move(opened.canvas);
    app::gl::GlRenderBackend::Creation created = app::gl::GlRenderBackend::Create();
    if (!created.backend) return created.error;
    app::gl::GlRenderBackend* backend = created.backend.get();
    app::InterfaceRenderer::Creation ui = app::InterfaceRenderer::Create(engine->ui(), text.get(), *backend);
    if (!ui.renderer) return ui.error;
    interfaceRenderer = std::move(ui.renderer);
    backend->SetOverlay(interfaceRenderer.get());
    app::WebCanvas* page = canvas.get();
    backend->SetPresenter([page](const app::gl::FrameTarget& picture) { page->Present(picture); });
    engine->SetRenderBackend(std::move(created.backend));
    if (auto sound = app::WebAudioBackend::Open()) engine->SetAudioBackend(std::move(sound));
    input = std::make_unique<app::WebInput>(*engine, *canvas);
    engine->SetUrlOpener(
        [](const std::string& url) { EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str()); });

    engine::SceneManager::Register(std::string(BootScene), [](engine::Scene& scene) {
        scene.CreateNode("RemoteSettings").AddComponent<game::RemoteSettings>();  // fetches at start
    });
    engine::SceneManager::LoadScene(std::string(BootScene));
    game::AdManager::Instance();  // the ad service runs from the start
    const std::filesystem::path content = game::FindContentFolder();
    if (content.empty()) return "the page holds no content folder";
    (void)game::Translation::LoadFrom(content / "localization");
    if (!language.empty()) {
        const std::vector<std::string> known = game::Translation::Languages();
        if (std::find(known.begin(), known.end(), language) == known.end())
            std::fprintf(stderr, "velmora: ?language=%s: the game has no phrase table of that name\n", language.c_str());
        else
            engine::Prefs::SetString(game::ChangeLanguagePrefKey::Language, language);
    }
    const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(content);
    for (const std::string& problem : catalogue.problems) std::fprintf(stderr, "velmora: %s\n", problem.c_str());
    if (world.empty()) {
        engine::SceneManager::LoadScene(std::string(game::StartupScene::Name));
        return {};
    }
    const game::World* chosen = game::FindWorld(catalogue.worlds, world);
    game::LevelManager* levels = game::LevelManager::Instance();
    if (chosen == nullptr || levels == nullptr) return "no world '" + world + "' in the catalogue";
    levels->OpenScene(*chosen, true);
    return {};
}

std::string WebGame::Where(std::string_view kind, const std::string& what) const {
    std::optional<engine::Vec2> point;
    if (kind == "node") {
        if (engine::Node* node = engine::SceneManager::FindNode(what); node != nullptr && node->activeInHierarchy()) {
            const engine::RectTransform& rect = engine::RectTransform::Of(*node);
            point = rect.LocalToScreen(rect.rect().center());
        }
    } else if (kind == "part" || kind == "spot") {
        char* end = nullptr;
        const long id = std::strtol(what.c_str(), &end, 10);
        if (end != what.c_str() && *end == '\0')
            point = kind == "part" ? game::ThumbnailPoint(static_cast<int>(id)) : game::SpotPoint(static_cast<int>(id));
    }
    if (!point || !canvas) return "null";
    return OnPage(*point);
}

std::string WebGame::OnPage(engine::Vec2 point) const {
    // Play-area pixels (origin bottom left) to the canvas's CSS pixels (origin top left).
    const app::PlayArea& area = input->playArea();
    const float scale = canvas->pixelScale();
    const float x = (static_cast<float>(area.x) + point.x) / scale;
    const float y = (static_cast<float>(canvas->pixelHeight()) - static_cast<float>(area.y) - point.y) / scale;
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}";
}

std::string WebGame::Move(std::string_view kind, const std::string& what) const {
    if (!canvas) return "null";
    std::string name;
    engine::Vec2 from{0.0f};
    engine::Vec2 to{0.0f};
    if (kind == "part") {
        int partId = 0;
        int turns = 0;
        int scrolls = 0;
        if (std::sscanf(what.c_str(), "%d %d %d", &partId, &turns, &scrolls) < 1) return "null";
        const game::DragMove move = game::NextDragMove(partId, turns, scrolls);
        constexpr const char* Names[] = {"", "tab", "swipe", "scroll", "drag"};
        name = Names[static_cast<int>(move.kind)];
        from = move.from;
        to = move.to;
    } else if (kind == "world") {
        const game::WorldMove move = game::NextWorldMove(what);
        constexpr const char* Names[] = {"", "tab", "open-age", "drag", "card"};
        name = Names[static_cast<int>(move.kind)];
        from = move.from;
        to = move.to;
    }
    if (name.empty()) return "null";
    return "{\"kind\":\"" + name + "\",\"from\":" + OnPage(from) + ",\"to\":" + OnPage(to) + "}";
}

bool WebGame::Frame(double now) {
    const double seconds =
        lastFrame < 0 ? 1.0 / 60.0 : std::clamp((now - lastFrame) / 1000.0, 0.0, LongestFrameSeconds);
    lastFrame = now;
    input->UpdateScreenSize();
    engine->RunFrame(seconds);
    return !engine->quitRequested();
}

WebGame* TheGame = nullptr;

EM_BOOL OnAnimationFrame(double now, void*) {
    if (TheGame == nullptr) return EM_FALSE;
    return TheGame->Frame(now) ? EM_TRUE : EM_FALSE;
}

}  // namespace

extern "C" {

/// Called by the page once /data has been read in from the browser's storage.
EMSCRIPTEN_KEEPALIVE void velmora_start(const char* servicesUrl, const char* language, const char* world) {
    if (TheGame != nullptr) return;
    TheGame = new WebGame();  // lives as long as the page
    auto text = [](const char* given) { return std::string(given != nullptr ? given : ""); };
    const std::string error = TheGame->Start(text(servicesUrl), text(language), text(world));
    if (!error.empty()) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.velmoraFailed) Module.velmoraFailed(UTF8ToString($0));
            },
            error.c_str());
        return;
    }
    emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
}

/// The browser's back navigation.
EMSCRIPTEN_KEEPALIVE void velmora_back() {
    if (TheGame != nullptr) TheGame->Back();
}

/// The game's state line, as --print-state prints it on the desktop (for the browser tests).
EMSCRIPTEN_KEEPALIVE const char* velmora_state() {
    static std::string line;
    line = TheGame != nullptr ? TheGame->State() : std::string("{}");
    return line.c_str();
}

/// The page position of a thing of the game (WebGame::Where), for the browser tests.
EMSCRIPTEN_KEEPALIVE const char* velmora_where(const char* kind, const char* what) {
    static std::string answer;
    answer = TheGame != nullptr ? TheGame->Where(kind, what) : std::string("null");
    return answer.c_str();
}

/// The next move of a player's finger (WebGame::Move), for the browser tests.
EMSCRIPTEN_KEEPALIVE const char* velmora_move(const char* kind, const char* what) {
    static std::string answer;
    answer = TheGame != nullptr ? TheGame->Move(kind, what) : std::string("null");
    return answer.c_str();
}

}  // extern "C"

int main() {
    // The page starts the game when the data folder is in (velmora_start); main only keeps the
    // runtime alive for it.
    emscripten_exit_with_live_runtime();
    return 0;
}
