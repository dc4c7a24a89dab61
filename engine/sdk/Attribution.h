#pragma once
// The attribution service that receives the advertising revenue of every impression. The local
// implementation appends one JSON object a line to <data>/attribution.jsonl:
//   {"time":"2026-12-23T06:20:00.123Z","source":"house_mediation","revenue":0.02,"currency":"USD",
//    "network":"House","ad_unit":"...","placement":"hint"}

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class AttributionEnvironment : int32_t { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel : int32_t { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Suppress = 5 };

struct AdRevenueRecord {
    std::string source;  // the attribution service's name for the mediation service
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void Start(const std::string& appToken, AttributionEnvironment environment,
                       AttributionLogLevel logLevel) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

/// Writes each revenue record at once; without a path it keeps the lines in memory only.
class JsonLinesAttribution final : public IAttribution {
public:
    static constexpr std::string_view MediationSource = "house_mediation";

    explicit JsonLinesAttribution(std::filesystem::path file);

    void Start(const std::string& appToken, AttributionEnvironment environment, AttributionLogLevel logLevel) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

    bool isStarted() const { return started; }
    const std::vector<std::string>& lines() const { return written; }

private:
    std::filesystem::path path;
    bool started = false;
    bool reportedFailure = false;
    std::vector<std::string> written;
};

}  // namespace engine
