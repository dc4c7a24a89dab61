#pragma once
// The desktop program's command line.

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/PurchaseStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandLine {
    bool help = false;
    std::filesystem::path dataDir;  // empty: the default data folder
    int frames = 5;                 // frames run once the level has started, without a script
    double fixedDt = 1.0 / 60.0;
    std::filesystem::path checkBuilding;        // validate this building model and exit
    std::vector<std::string> translatePhrases;  // fill these phrase keys' missing languages and exit
    std::string translateEndpoint;              // the translation service; empty: content/settings.json's
    std::filesystem::path renderPictures;       // draw every catalogue world's pictures into this folder and exit
    std::filesystem::path contactSheet;         // tile every world's finished picture into this PNG and exit
    // Playing a level headless
    std::string world;               // a world of the catalogue, by iD
    std::filesystem::path building;  // a building model opened with no world
    std::filesystem::path script;    // input script; without one the run ends once the level has started
    bool printState = false;         // print the level's state as one JSON line at the end
    std::vector<std::pair<std::string, int>> prefs;  // integer preferences stored before the level opens
    std::string language;  // the player's language, stored as their choice before the level opens
    bool framesGiven = false;
    // The local outside services
    engine::AdFill ads = engine::AdFill::Fill;        // --ads fill|no-fill|offline
    double adSeconds = 5;                             // --ad-seconds S: length of a full-screen advertisement
    engine::StoreMode store = engine::StoreMode::Ok;  // --store ok|offline|error

    std::string services;  // base address of the online services, no trailing '/'; empty: offline

    // The run's wall clock, zone and random source
    struct WallTime {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    std::optional<WallTime> clock;  // --clock: the local wall time at launch; empty: the machine's clock
    std::string zone;               // --zone: a tz database name; empty: the machine's zone
    std::optional<uint64_t> seed;   // --seed: the engine's random source; empty: the run's fixed seed

    bool playsLevel() const { return !world.empty() || !building.empty(); }
};

/// Parses the arguments after the program name; an error text for a bad one.
std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
std::string Usage();
/// "YYYY-MM-DDTHH:MM:SS" as a calendar date and time; nothing for other text or a date that does not exist.
std::optional<CommandLine::WallTime> ParseWallTime(const std::string& text);

}  // namespace app
