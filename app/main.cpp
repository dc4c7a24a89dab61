// velmora: the desktop program.

#include "app/CommandLine.h"
#include "app/ContactSheet.h"
#include "app/HeadlessPlay.h"
#include "app/TranslatePhrases.h"
#include "app/WindowOptions.h"
#include "app/window/RenderPictures.h"
#include "app/window/WindowApp.h"
#include "game/building/BuildingModel.h"

#include <cstdio>
#include <string>
#include <vector>

// Turns the command line into one job and its exit code. Window options are taken from the
// arguments first, because what is left must parse as headless options. Help, the building check,
// phrase translation, picture rendering and the contact sheet are then tried in that order, and
// the first one asked for ends the run, so a later one given with it is ignored. The game itself
// starts only when none was asked for. Bad arguments return 2 and a building with problems returns
// 1; the jobs run by other functions return their own code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The game on a screen: its options come out first; the rest are the headless ones.
    app::WindowOptions window;
    if (auto error = app::TakeWindowOptions(args, window)) {
        std::fprintf(stderr, "velmora: %s\n%s%s", error->c_str(), app::Usage().c_str(), app::WindowUsage().c_str());
        return 2;
    }
    app::CommandLine options;
    if (auto error = app::Parse(args, options)) {
        std::fprintf(stderr, "velmora: %s\n%s%s", error->c_str(), app::Usage().c_str(), app::WindowUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s%s", app::Usage().c_str(), app::WindowUsage().c_str());
        return 0;
    }
    if (!options.checkBuilding.empty()) {
        const game::BuildingLoadResult result = game::LoadBuildingModel(options.checkBuilding);
        if (!result.problems.empty()) {
            std::fprintf(stderr, "%s", game::FormatProblems(options.checkBuilding, result.problems).c_str());
            return 1;
        }
        std::printf("%s: ok\n", options.checkBuilding.string().c_str());
        return 0;
    }
    if (!options.translatePhrases.empty()) return app::RunTranslatePhrases(options);
    if (!options.renderPictures.empty()) return app::RunRenderPictures(options.renderPictures);
    if (!options.contactSheet.empty()) return app::RunContactSheet(options.contactSheet);
    // The game on a screen, unless it runs headless: by choice (--headless) or for want of a display.
    const app::DisplayMode mode = app::ResolveDisplayMode(window);
    if (mode == app::DisplayMode::Window || mode == app::DisplayMode::Offscreen)
        return app::RunOnScreen(options, window);
    // Auto still set here means headless was not chosen but fell out of the display check, so the
    // player is told why no window opens.
    if (window.mode == app::DisplayMode::Auto) std::fputs(app::NoDisplayMessage.data(), stdout);
    return app::RunHeadlessPlay(options);
}
