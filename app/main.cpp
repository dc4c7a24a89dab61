// velmora: the desktop program.

#include "app/CommandLine.h"
#include "app/HeadlessDemo.h"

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
    return app::RunHeadlessDemo(options);
}
