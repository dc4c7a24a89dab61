#pragma once
// The desktop program's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = true;
    bool help = false;
    std::filesystem::path dataDir;  // empty: the default data folder
    int frames = 5;
    double fixedDt = 1.0 / 60.0;
    std::filesystem::path checkBuilding;  // validate this building model and exit
};

/// Parses the arguments after the program name; an error text for a bad one.
std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
std::string Usage();

}  // namespace app
