/*
 * Filters each log line by level, then appends it to the optional file and hands it to the
 * installed sink, or to stderr when there is none. The shared state sits behind one mutex, so
 * lines and settings may come from several threads. CapturingLog installs itself as the sink and
 * puts the former one back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::ofstream file;
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    Sink sink;
    {
        std::lock_guard lock(state.mutex);
        if (level < state.minimum) return;
        if (state.file.is_open()) {
            state.file << '[' << LogLevelName(level) << "] " << text << '\n';
            state.file.flush();
        }
        // The sink is copied under the lock and called after it is released, so a sink may itself
        // log or change settings without deadlocking on the mutex.
        sink = state.sink;
    }
    if (sink) {
        sink(level, text);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                 static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    return std::exchange(State().sink, std::move(sink));
}

bool Log::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(State().mutex);
    // The old file is closed first, so a path that fails to open leaves file logging off while the
    // sink or stderr still gets lines.
    State().file.close();
    if (path.empty()) return true;
    State().file.open(path, std::ios::app);
    return State().file.is_open();
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

CapturingLog::CapturingLog() {
    // The lambda holds this object's address, so it must not outlive or move away from the
    // capture.
    previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        captured.push_back({level, std::string(text)});
    });
}

CapturingLog::~CapturingLog() { Log::SetSink(std::move(previous)); }

bool CapturingLog::Contains(std::string_view fragment) const {
    for (const LogLine& line : captured)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool CapturingLog::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : captured)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int CapturingLog::Count(LogLevel level) const {
    int count = 0;
    for (const LogLine& line : captured) count += line.level == level ? 1 : 0;
    return count;
}

}  // namespace engine
