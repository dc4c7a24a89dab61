#pragma once
// AnalyticsOutbox: events waiting to be uploaded to the online services. Every sent event is first
// appended to <data>/analytics-outbox.jsonl; batches of the oldest lines are POSTed as JSON lines,
// and only an acknowledgement of the whole batch takes them out of the file. So events survive an
// offline run and a restart, and an acknowledged batch is never sent again. Each line carries an
// "id" so the server can drop a batch it has already recorded when its acknowledgement was lost.

#include "engine/core/Clock.h"
#include "engine/net/Http.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class AnalyticsOutbox {
public:
    static constexpr std::string_view FileName = "analytics-outbox.jsonl";
    static constexpr std::string_view ServicePath = "/analytics";
    static constexpr std::size_t MaxBatchEvents = 100;
    static constexpr double RetrySeconds = 30.0;  // wall-clock wait after a failed upload

    /// Starts uploading what earlier runs left in the file.
    AnalyticsOutbox(IHttpClient& client, const Clock& wallClock, const std::string& servicesUrl,
                    std::filesystem::path file);
    /// Cancels the upload in flight; its events stay in the file.
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    /// Queues one event line ({"time", "event", "params"}); nothing is written yet.
    void Add(const std::string& eventLine);
    /// Appends the queued events to the file and starts an upload unless one is running or a
    /// failed one is still waiting out its retry time.
    void Send();

    /// The lines waiting in the file, oldest first.
    std::vector<std::string> Waiting() const;

private:
    void Upload();
    void Uploaded(const HttpResponse& response, std::size_t count);
    [[nodiscard]] bool Rewrite(const std::vector<std::string>& lines) const;

    IHttpClient& http;
    const Clock& clock;
    std::string url;
    std::filesystem::path path;
    std::vector<std::string> queued;
    std::string idPrefix;
    uint64_t nextId = 0;
    HttpRequestId uploading = 0;
    UnixMicros retryAfter = 0;
    bool reportedFailure = false;
};

}  // namespace engine
