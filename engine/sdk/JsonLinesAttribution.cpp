/*
 * Each revenue record becomes one JSON line that is kept in memory and, when there is a path,
 * appended to the file straight away. Recording does not depend on Start, which only sets a flag.
 */
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Attribution.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

namespace {
constexpr std::string_view AttributionWriteFailedLine = "Attribution: cannot append to '{0}'; revenue stays in memory";
}

JsonLinesAttribution::JsonLinesAttribution(std::filesystem::path file) : path(std::move(file)) {}

void JsonLinesAttribution::Start(const std::string&, AttributionEnvironment, AttributionLogLevel) { started = true; }

void JsonLinesAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
    nlohmann::ordered_json line;
    // With no current engine there is no clock to ask, so the line is stamped
    // 1970-01-01T00:00:00.000Z.
    line["time"] = IsoUtc(Engine::HasCurrent() ? Application::NowUtc() : UnixMicros{0});
    line["source"] = record.source;
    line["revenue"] = record.revenue;
    line["currency"] = record.currency;
    line["network"] = record.network;
    line["ad_unit"] = record.adUnit;
    line["placement"] = record.placement;
    written.push_back(line.dump());
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app);
    out << written.back() << '\n';
    // A stream that could not be opened fails this check as well. The line is already in
    // `written`, and only the first failure is logged.
    if (!out && !std::exchange(reportedFailure, true))
        Log::Error(fmt::format(AttributionWriteFailedLine, path.string()));
}

}  // namespace engine
