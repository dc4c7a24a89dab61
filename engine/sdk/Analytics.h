#pragma once
// The event analytics service the game reports to. The local implementation appends one JSON
// object a line to <data>/analytics.jsonl:
//   {"time": "2026-12-23T06:20:00.123Z", "event": "level_start", "params": {"level": "1"}}
// A bare event has no "params" member; an empty map is written as {}. With an outbox the same
// events are also uploaded to the online services.

#include "engine/core/Clock.h"
#include "engine/sdk/AnalyticsOutbox.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::string, int32_t, bool>;
/// Parameters in the order the caller gave them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void ReportEvent(const std::string& name) = 0;
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;
    /// Sends what is buffered. Never fails towards the caller.
    virtual void Send() = 0;
};

/// Buffers events and appends them to a JSON-lines file on Send. Without a path it keeps the
/// lines in memory only.
class JsonLinesAnalytics final : public IAnalytics {
public:
    JsonLinesAnalytics(std::filesystem::path file, const Clock& wallClock);

    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    void Send() override;

    /// Also uploads every event sent from now on (and what earlier runs left unsent).
    void UploadTo(std::unique_ptr<AnalyticsOutbox> uploads) { outbox = std::move(uploads); }

    /// Every line written so far (sent or not), for tools and tests.
    const std::vector<std::string>& lines() const { return written; }

private:
    void Append(std::string line);

    std::filesystem::path path;
    const Clock& clock;
    std::vector<std::string> buffered;
    std::vector<std::string> written;
    bool reportedFailure = false;
    std::unique_ptr<AnalyticsOutbox> outbox;
};

/// ISO-8601 UTC text of an instant, with milliseconds: "2026-12-23T06:20:00.123Z".
std::string IsoUtc(UnixMicros instant);

}  // namespace engine
