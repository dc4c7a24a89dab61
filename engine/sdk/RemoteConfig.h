#pragma once
// The remote configuration service: tuning values with built-in defaults, fetched from the online
// services and activated when the game says so. The local implementation reads a flat JSON object
// from <services>/remote-config.json and keeps the last activated values in
// <data>/remote-config.json, so a later launch without a network starts from them.

#include "engine/core/Clock.h"
#include "engine/net/Http.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class MainThreadQueue;

using RemoteValue = std::variant<bool, int64_t, double, std::string>;
/// Keys and values in the order they were given.
using RemoteValues = std::vector<std::pair<std::string, RemoteValue>>;

/// The service's readiness on this device.
enum class DependencyStatus : int32_t { Available = 0, UnavailableMissing = 1, UnavailableOther = 2 };
std::string_view DependencyStatusName(DependencyStatus status);

enum class FetchTaskResult : int32_t { Completed = 0, Faulted = 1, Canceled = 2 };
enum class LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : int32_t { Invalid = 0, Throttled = 1, Error = 2 };

/// What the service knows about its last fetch.
struct RemoteFetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    UnixMicros throttledEndTime = 0;
    UnixMicros fetchTime = 0;  // of the last successful fetch
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// Defaults answer reads until fetched values are activated; they also give each key its type.
    virtual void SetDefaults(RemoteValues defaults) = 0;
    /// Asks the server (no cache); done runs on the main thread.
    virtual void Fetch(std::function<void(FetchTaskResult)> done) = 0;
    /// Makes the fetched values the ones read; false when nothing new was fetched.
    virtual bool Activate() = 0;
    virtual const RemoteFetchInfo& info() const = 0;
    /// The activated value of a key, else its default, else nullptr.
    virtual const RemoteValue* Value(std::string_view key) const = 0;
};

/// Remote values over HTTP from the online services' base address (empty: offline, every fetch
/// fails and the kept or default values stand).
class HttpRemoteConfig final : public IRemoteConfig {
public:
    static constexpr std::string_view ServicePath = "/remote-config.json";
    static constexpr std::string_view FileName = "remote-config.json";

    struct Setup {
        IHttpClient& http;
        MainThreadQueue& mainThread;
        const Clock& clock;
        std::string servicesUrl;
        std::filesystem::path storeFile;  // empty: nothing is kept between launches
    };
    explicit HttpRemoteConfig(Setup setup);
    ~HttpRemoteConfig() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(RemoteValues values) override;
    void Fetch(std::function<void(FetchTaskResult)> done) override;
    bool Activate() override;
    const RemoteFetchInfo& info() const override { return fetchInfo; }
    const RemoteValue* Value(std::string_view key) const override;

private:
    void Answered(const HttpResponse& response, const std::function<void(FetchTaskResult)>& done);
    void Failed(const std::string& why, const std::function<void(FetchTaskResult)>& done);

    IHttpClient& http;
    MainThreadQueue& queue;
    const Clock& clock;
    std::string url;
    std::filesystem::path store;
    RemoteValues defaults;
    RemoteValues activated;
    std::optional<RemoteValues> fetched;
    RemoteFetchInfo fetchInfo;
    HttpRequestId fetching = 0;
};

/// Reads a flat JSON object of text, boolean and number values; a key with a default must hold a
/// value of the default's type. An error text for anything else.
std::variant<RemoteValues, std::string> ParseRemoteValues(std::string_view json, const RemoteValues& defaults);

}  // namespace engine
