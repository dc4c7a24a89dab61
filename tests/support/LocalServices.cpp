/*
 * Starts a Python server as a child process, learns its address from the first line on its
 * standard output, and ends it in the destructor. The constructor writes the two input files
 * before the spawn and hands their paths over on the command line, so tests and server share state
 * through one temporary folder. A failed start doesn't throw: it leaves a message in `failure`,
 * which callers need to check before they use `base`.
 */
#include "tests/support/LocalServices.h"

#include "tests/support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

extern char** environ;

namespace testing_support {

namespace {

constexpr int StartMilliseconds = 20'000;  // a cold start that makes certificates

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

/// The first line the child writes, or "" when none comes in time.
std::string FirstLine(int fd) {
    // Reads one byte at a time, so the wait restarts with each byte and doesn't bound the whole
    // line. An end of file before the newline gives "", dropping what was read, while a line of
    // 512 characters without a newline comes back cut there.
    std::string line;
    char c = 0;
    while (line.size() < 512) {
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, StartMilliseconds) <= 0) return {};
        if (::read(fd, &c, 1) != 1) return {};
        if (c == '\n') return line;
        line.push_back(c);
    }
    return line;
}

}  // namespace

LocalServices::LocalServices(LocalServicesOptions options) : folder(MakeTempFolder("velmora-services")) {
    SetRemoteConfig(options.remoteConfig);
    SetSettings(options.settings);
    std::vector<std::string> args{"python3",         VELMORA_SERVICES_SCRIPT,
                                  "--port",          "0",
                                  "--remote-config", (folder / "remote-config.json").string(),
                                  "--settings",      (folder / "settings.json").string(),
                                  "--analytics-log", (folder / "analytics.jsonl").string()};
    if (options.tls) {
        args.push_back("--tls");
        args.push_back((folder / "tls").string());
    }
    // These pointers go into the strings of `args`, which must not change or grow until the spawn
    // is done. The list ends with a null pointer, as exec needs.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) {
        failure = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, "python3", &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next. While it stayed open, a child that died early would
    // give no end of file, and FirstLine would wait out its full timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        failure = "cannot start python3";
        return;
    }
    // Stored before the wait for the line, so that the destructor also ends a child that started
    // but never reported an address.
    pid = child;
    const std::string line = FirstLine(out[0]);
    ::close(out[0]);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) {
        failure = "the services did not start: '" + line + "'";
        return;
    }
    base = line.substr(prefix.size());
}

LocalServices::~LocalServices() {
    // `pid` is still -1 when no child was started, and kill with -1 would signal every process the
    // user may signal. Waiting after the signal reaps the child and makes sure it is gone before
    // its folder is removed.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void LocalServices::SetRemoteConfig(const std::string& body) const { Write(folder / "remote-config.json", body); }
void LocalServices::SetSettings(const std::string& body) const { Write(folder / "settings.json", body); }

std::vector<std::string> LocalServices::ReceivedEvents() const {
    std::vector<std::string> names;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a malformed line parses to a discarded value, which is not an
        // object and so counts as "?". Each line keeps its place in the result, and a file that
        // doesn't exist yet gives an empty list.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        names.push_back(event.is_object() ? event.value("event", std::string("?")) : std::string("?"));
    }
    return names;
}

std::filesystem::path LocalServices::worldsFolder() {
    return std::filesystem::path(VELMORA_SERVICES_SCRIPT).parent_path() / "worlds";
}

std::string ClosedPortUrl() {
    // Bind a port and let it go: nothing listens there for the short life of a test.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system pick a free one, which getsockname then reads back into the
    // same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace testing_support
