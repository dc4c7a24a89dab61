/*
 * Moves events from memory to a file and from the file to the server. Add queues lines, Send
 * appends them to the file, and Upload posts the oldest of them with Uploaded as its callback. One
 * request runs at a time, tracked by `uploading`. Lines leave the file only after a matching
 * acknowledgement or when they are not valid JSON. After a success Uploaded starts the next batch
 * itself; after a failure it takes a Send once the retry time has passed.
 */
#include "engine/sdk/AnalyticsOutbox.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

namespace engine {

constexpr std::string_view UploadFailedLine = "Analytics: upload to {0} failed ({1}); {2} events wait in '{3}'";
constexpr std::string_view OutboxWriteFailedLine = "Analytics: cannot write '{0}'; unsent events stay in memory";
constexpr std::string_view DroppedLineLine = "Analytics: dropping a damaged line of '{0}': {1}";

namespace {

constexpr UnixMicros MicrosPerSecond = 1'000'000;

/// The acknowledgement's count, or -1 when the answer is no acknowledgement.
int64_t Acknowledged(const HttpResponse& response) {
    if (!response.ok()) return -1;
    // With exceptions off, a malformed body parses to a discarded value, which is not an object
    // and so ends as -1.
    const nlohmann::json ack = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions*/ false);
    if (!ack.is_object() || !ack.contains("received") || !ack["received"].is_number_integer()) return -1;
    return ack["received"].get<int64_t>();
}

std::string Why(const HttpResponse& response) {
    if (!response.answered()) return response.errorText;
    if (!response.ok()) return fmt::format("status {}", response.status);
    return "no acknowledgement of the whole batch";
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(IHttpClient& client, const Clock& wallClock, const std::string& servicesUrl,
                                 std::filesystem::path file)
    : http(client), clock(wallClock), url(servicesUrl + std::string(ServicePath)), path(std::move(file)) {
    std::random_device entropy;
    // The counter starts again at 1 in each run, so a random prefix keeps ids from different runs
    // apart in the same file.
    idPrefix = fmt::format("{:08x}{:08x}-", entropy(), entropy());
    Upload();
}

// The upload callback holds `this`, so a request in flight must not outlive the object.
AnalyticsOutbox::~AnalyticsOutbox() { http.Cancel(uploading); }

void AnalyticsOutbox::Add(const std::string& eventLine) {
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(eventLine, nullptr, false);
    if (!record.is_object()) return;
    nlohmann::ordered_json withId = {{"id", idPrefix + std::to_string(++nextId)}};
    withId.update(record);
    queued.push_back(withId.dump());
}

void AnalyticsOutbox::Send() {
    if (!queued.empty()) {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        for (const std::string& line : queued) out << line << '\n';
        // The queue is emptied only after a successful flush; otherwise its lines stay for the
        // next Send.
        if (out.flush()) {
            queued.clear();
        } else if (!std::exchange(reportedFailure, true)) {
            Log::Warning(fmt::format(OutboxWriteFailedLine, path.string()));
        }
    }
    if (uploading == 0 && clock.NowUtc() >= retryAfter) Upload();
}

std::vector<std::string> AnalyticsOutbox::Waiting() const {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    bool damaged = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        if (!nlohmann::json::accept(line)) {
            damaged = true;
            Log::Warning(fmt::format(DroppedLineLine, path.string(), line.substr(0, 80)));
            continue;
        }
        lines.push_back(std::move(line));
    }
    // A line cut short by a crash would be refused by the server and hold up every later batch.
    if (damaged && !Rewrite(lines)) Log::Warning(fmt::format(OutboxWriteFailedLine, path.string()));
    return lines;
}

void AnalyticsOutbox::Upload() {
    const std::vector<std::string> lines = Waiting();
    if (lines.empty()) return;
    // 250 waiting lines go out as batches of 100, 100 and 50, each started once the one before is
    // acknowledged.
    const std::size_t count = std::min(lines.size(), MaxBatchEvents);
    std::string body;
    for (std::size_t i = 0; i < count; ++i) body.append(lines[i]).push_back('\n');
    uploading = http.Send({.url = url,
                           .method = HttpMethod::Post,
                           .headers = {{"Content-Type", "application/x-ndjson"}},
                           .body = std::move(body)},
                          [this, count](const HttpResponse& response) { Uploaded(response, count); });
}

void AnalyticsOutbox::Uploaded(const HttpResponse& response, std::size_t count) {
    // Cleared first, because the Upload below stores the next request's id here, and the early
    // returns must leave Send free to start another.
    uploading = 0;
    // A partial count is a failure too: 99 received out of 100 keeps all 100 lines in the file for
    // a later try.
    if (Acknowledged(response) != static_cast<int64_t>(count)) {
        retryAfter = clock.NowUtc() + static_cast<UnixMicros>(RetrySeconds * MicrosPerSecond);
        Log::Warning(fmt::format(UploadFailedLine, url, Why(response), Waiting().size(), path.string()));
        return;
    }
    // Only this main thread writes the file, so its first lines are still the batch just sent.
    std::vector<std::string> lines = Waiting();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())));
    if (!Rewrite(lines)) {
        Log::Warning(fmt::format(OutboxWriteFailedLine, path.string()));
        return;
    }
    retryAfter = 0;
    if (!lines.empty()) Upload();
}

bool AnalyticsOutbox::Rewrite(const std::vector<std::string>& lines) const {
    // The new content is written in full beside the old file and then renamed over it, so a failed
    // write leaves the old lines as they were. The inner block closes the stream before the
    // rename.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace engine
