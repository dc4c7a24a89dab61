#include "app/UrlOpener.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace app {

namespace {

constexpr std::string_view OpenerProgram = "xdg-open";
constexpr std::string_view NotOpenableLine = "OpenURL: not an http or https address: {0}";
constexpr std::string_view NoDisplayLine = "OpenURL: no display to open {0} on";
constexpr std::string_view SpawnFailedLine = "OpenURL: cannot start {0}: {1}";

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
    return false;
}

// Openers started earlier; the game never waits for one (a browser may keep it running), and
// finished ones are collected at the next request.
std::vector<pid_t> started;

void ReapFinished() {
    std::erase_if(started, [](pid_t child) {
        int status = 0;
        return ::waitpid(child, &status, WNOHANG) != 0;
    });
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
    const bool http = url.starts_with("http://") || url.starts_with("https://");
    // No spaces or control characters: the opener gets exactly the one address.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return http;
}

void OpenUrlOnDesktop(const std::string& url) {
    ReapFinished();
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning(fmt::format(NotOpenableLine, url));
        return;
    }
    if (!HasDisplay()) {
        engine::Log::Info(fmt::format(NoDisplayLine, url));
        return;
    }
    std::string program(OpenerProgram);
    std::string address = url;
    std::vector<char*> argv{program.data(), address.data(), nullptr};
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        engine::Log::Warning(fmt::format(SpawnFailedLine, OpenerProgram, std::strerror(failed)));
        return;
    }
    started.push_back(child);
}

}  // namespace app
