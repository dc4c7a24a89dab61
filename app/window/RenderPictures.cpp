/*
 * Runs the catalogue's picture renderer once inside an off-screen game window and turns its result
 * into console output and an exit code. The content folder and the window must both be there
 * before anything is drawn. A bare scene is loaded and stepped first, then the pictures are drawn,
 * and a last step follows before the results are printed.
 */
#include "app/window/RenderPictures.h"

#include "app/window/GameWindow.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/BuildingPictures.h"
#include "game/scenes/CatalogueScenes.h"

#include <cstdio>

namespace app {

int RunRenderPictures(const std::filesystem::path& outFolder) {
    const std::filesystem::path content = game::FindContentFolder();
    if (content.empty()) {
        std::fprintf(stderr, "velmora: cannot find the content folder (set VELMORA_CONTENT_DIR)\n");
        return 1;
    }
    engine::Engine engine;
    GameWindowSettings settings;
    settings.window.width = game::BuildingPictures::Width;
    settings.window.height = game::BuildingPictures::Height;
    settings.window.offscreen = true;
    settings.fixedDt = 1.0 / 60.0;
    GameWindowOpen opened = GameWindow::Open(engine, settings);
    if (!opened.window) {
        std::fprintf(stderr, "velmora: --render-pictures needs an off-screen renderer: %s\n", opened.error.c_str());
        return 1;
    }
    engine::SceneManager::Register("Pictures", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Pictures");
    opened.window->Step();
    // The worlds a player downloads are served from tools/services/worlds beside the content folder;
    // drawn into the content folder, the picture each download brings goes back there too.
    game::DownloadablePictures downloadable;
    std::error_code error;
    const std::filesystem::path served = content.parent_path() / "tools" / "services" / "worlds";
    // The error_code overload makes a missing folder count as false instead of throwing;
    // downloadable then keeps its defaults.
    if (std::filesystem::is_directory(served, error)) {
        downloadable.models = served;
        // Compares the folders themselves, not their spelling, so "./content" still counts as
        // content. An output folder that does not exist yet counts as different and gets a
        // "worlds" subfolder.
        downloadable.out = std::filesystem::equivalent(outFolder, content, error) ? served : outFolder / "worlds";
    }
    const game::CataloguePicturesResult result = game::RenderCataloguePictures(content, outFolder, downloadable);
    opened.window->Step();  // the stages the pictures stood on go
    for (const std::filesystem::path& file : result.written) std::printf("%s\n", file.string().c_str());
    for (const std::string& problem : result.problems) std::fprintf(stderr, "velmora: %s\n", problem.c_str());
    return result.problems.empty() ? 0 : 1;
}

}  // namespace app
