/*
 * Lets a play script wait in real time for a world download, and reports that download in a log
 * line and in the state line. The command checks its argument at once but queues the rest: first a
 * wait whose condition is polled, then a call that logs how far the download came. Both the
 * command and the state line read the last download the level manager holds, and nothing here
 * starts or cancels one.
 */
#include "game/scenes/DownloadPlay.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "game/levels/LevelManager.h"
#include "game/levels/WorldDownload.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <optional>

namespace game {

namespace {

constexpr std::string_view Usage = "expected wait-download [BYTES] (BYTES a whole number above 0)";
constexpr std::string_view ProgressLine = "download: {0}/{1} {2}";
constexpr std::string_view NoDownloadLine = "wait-download: no download has been started";
constexpr std::string_view GaveUpLine = "wait-download: the download did not get there within {0} s";
constexpr double MaxWaitSeconds = 30.0;  // of real time: the network is slower than headless frames
constexpr double NewsWaitSeconds = 0.05;
// Set high so that the real-time limit ends the wait first: at 0.05 s a poll, 30 s pass after
// about 600 frames.
constexpr int MaxFrames = 1'000'000;
constexpr int StartFrames = 30;  // frames a tap gets to start its download once nothing is in flight

const WorldDownload* Current() {
    const LevelManager* levels = LevelManager::Instance();
    return levels ? levels->lastDownload() : nullptr;
}

// An unknown total is written as "?", while the state line gives null for it.
std::string TotalText(const WorldDownload& download) {
    const std::optional<uint64_t> total = download.total();
    return total ? std::to_string(*total) : std::string("?");
}

}  // namespace

engine::ScriptCommands DownloadCommands() {
    engine::ScriptCommands commands;
    commands["wait-download"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        std::optional<int> bytes;
        if (line.args.size() > 1) return std::string(Usage);
        if (line.args.size() == 1) {
            bytes = line.Integer(0);
            if (!bytes || *bytes < 1) return std::string(Usage);
        }
        // The time and the idle count begin when the script reaches this line, not when the line
        // is read. Both sit behind shared pointers because the condition's captures are const and
        // the count has to last from one poll to the next.
        script.Call([bytes](engine::ScriptedInput& s) {
            const auto since =
                std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
            const auto framesWithout = std::make_shared<int>(0);
            s.WaitUntil(
                [bytes, since, framesWithout] {
                    const WorldDownload* download = Current();
                    engine::IHttpClient& http = engine::Engine::Current().http();
                    if (download == nullptr) {
                        // The tap's connection check may still be on its way; once nothing is, a
                        // download that has not started will not.
                        if (http.inFlight() == 0 && ++*framesWithout > StartFrames) {
                            // Reached on the 31st poll with nothing in flight. The count adds up
                            // over the whole wait and does not start again when a request goes out
                            // in between.
                            engine::Log::Error(std::string(NoDownloadLine));
                            return true;
                        }
                    } else {
                        // A failed download ends the wait just as a finished one does; the logged
                        // state tells them apart.
                        if (download->state() != WorldDownloadState::Downloading) return true;
                        if (bytes && download->bytes() >= static_cast<uint64_t>(*bytes)) return true;
                    }
                    // Tested after the download itself, so one that ends right at the limit is not
                    // reported as given up.
                    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - *since;
                    if (waited.count() > MaxWaitSeconds) {
                        engine::Log::Error(fmt::format(GaveUpLine, MaxWaitSeconds));
                        return true;
                    }
                    // Gives the transfer thread the time the frame would not.
                    if (http.inFlight() > 0) (void)http.WaitForNews(NewsWaitSeconds);
                    return false;
                },
                MaxFrames);
            // Queued behind the wait, so it also logs the progress reached when the wait gave up.
            s.Call([](engine::ScriptedInput&) {
                if (const WorldDownload* download = Current())
                    engine::Log::Info(fmt::format(ProgressLine, download->bytes(), TotalText(*download),
                                                  WorldDownloadStateName(download->state())));
            });
        });
        return {};
    };
    return commands;
}

void AddDownloadState(nlohmann::ordered_json& line) {
    const LevelManager* levels = LevelManager::Existing();
    const WorldDownload* download = levels ? levels->lastDownload() : nullptr;
    if (download == nullptr) return;
    nlohmann::ordered_json entry;
    entry["world"] = download->worldId();
    entry["scene"] = download->scene();
    entry["bytes"] = download->bytes();
    const std::optional<uint64_t> total = download->total();
    entry["total"] = total ? nlohmann::ordered_json(*total) : nlohmann::ordered_json(nullptr);
    entry["state"] = std::string(WorldDownloadStateName(download->state()));
    entry["cancelled"] = levels->downloadCancelled();
    line["download"] = entry;
}

}  // namespace game
