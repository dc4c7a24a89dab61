/*
 * Events become JSON lines here, stamped with the clock's UTC time. Append gives each line to the
 * optional outbox, to the lasting in-memory record and to a buffer. Send then lets the outbox do
 * its own sending and drains the buffer into the file.
 */
#include "engine/sdk/Analytics.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <ctime>

namespace engine {

constexpr std::string_view AnalyticsWriteFailedLine = "Analytics: cannot append to '{0}'; events stay in memory";

std::string IsoUtc(UnixMicros instant) {
    // Rounds down before 1970 too, so the milliseconds never go negative: an instant of -1 gives
    // second -1 and 999 ms, where plain division would give second 0.
    const int64_t seconds = instant >= 0 ? instant / 1'000'000 : (instant - 999'999) / 1'000'000;
    const int64_t millis = (instant - seconds * 1'000'000) / 1000;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, const Clock& wallClock)
    : path(std::move(file)), clock(wallClock) {}

void JsonLinesAnalytics::ReportEvent(const std::string& name) {
    nlohmann::ordered_json line;
    line["time"] = IsoUtc(clock.NowUtc());
    line["event"] = name;
    Append(line.dump());
}

void JsonLinesAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["time"] = IsoUtc(clock.NowUtc());
    line["event"] = name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&line, &field = key](const auto& v) { line["params"][field] = v; }, value);
    Append(line.dump());
}

void JsonLinesAnalytics::Append(std::string line) {
    if (outbox) outbox->Add(line);
    written.push_back(line);
    buffered.push_back(std::move(line));
}

void JsonLinesAnalytics::Send() {
    if (outbox) outbox->Send();
    // The outbox has already had its turn, so uploads do not depend on a local path. Without a
    // path the buffer can be emptied, as `written` still holds the lines.
    if (buffered.empty() || path.empty()) {
        buffered.clear();
        return;
    }
    std::ofstream out(path, std::ios::app);
    // The buffer is kept, so the next Send tries these lines again; only the first failure is
    // logged.
    if (!out) {
        if (!std::exchange(reportedFailure, true)) Log::Error(fmt::format(AnalyticsWriteFailedLine, path.string()));
        return;
    }
    for (const std::string& line : buffered) out << line << '\n';
    buffered.clear();
}

}  // namespace engine
