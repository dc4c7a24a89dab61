// velmora: the desktop program.

#include "app/CommandLine.h"
#include "app/HeadlessDemo.h"
#include "app/HeadlessPlay.h"
#include "game/building/BuildingModel.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine options;
    if (auto error = app::Parse(args, options)) {
        std::fprintf(stderr, "velmora: %s\n%s", error->c_str(), app::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", app::Usage().c_str());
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
    if (options.playsLevel()) return app::RunHeadlessPlay(options);
    return app::RunHeadlessDemo(options);
}
