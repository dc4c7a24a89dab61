#pragma once
// The developer log: one line per call, to stderr and optionally a file. Tests replace the sink
// with a CapturingLog to read what was written.

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    /// Also appends every line to this file; an empty path stops that. Returns false when it cannot open.
    [[nodiscard]] static bool SetFile(const std::filesystem::path& path);
    /// Lines below this level are dropped (Debug is dropped by default).
    static void SetMinimumLevel(LogLevel level);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Captures every log line while it lives and restores the previous sink afterwards.
class CapturingLog {
public:
    CapturingLog();
    ~CapturingLog();
    CapturingLog(const CapturingLog&) = delete;
    CapturingLog& operator=(const CapturingLog&) = delete;

    const std::vector<LogLine>& lines() const { return captured; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { captured.clear(); }

private:
    std::vector<LogLine> captured;
    Log::Sink previous;
};

}  // namespace engine
