/*
 * Two separate flows live here. The start flow is a chain: OnStart, the dependency check, the
 * defaults, the fetch, then FetchComplete, which activates the values and raises onFetchCompleted.
 * The settings flow is a single HTTP request whose body ParseSettings checks and
 * LoadSettingSuccess writes to Prefs. The static getters belong to neither: they go through Read,
 * which picks between the service's value and the built-in default. Callbacks capture an
 * engine::Handle and resolve it when they run, because the component may be destroyed before the
 * answer comes.
 */
#include "game/services/RemoteSettings.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/sdk/Analytics.h"
#include "engine/storage/Prefs.h"
#include "game/services/ServiceKeys.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <variant>

namespace game {

// {0} is the address and {1} a phrase that continues the sentence, which is why every reason
// starts with a verb, such as "answered status 404".
constexpr std::string_view SettingsFailedLine = "Settings: {0} {1}; nothing is stored";

namespace {

using engine::RemoteValue;

/// Built-in defaults, in the order they are handed to the remote service.
engine::RemoteValues Defaults() {
    // The type written here fixes the kind Read accepts for the key, so changing 100.0 to a whole
    // number would make fractional values from the service fall back to the default.
    return {
        {std::string(RemoteKey::PercentComboSale), 100.0},
        {std::string(RemoteKey::IsSale), false},
        {std::string(RemoteKey::ReverseElementAndroid), true},
        {std::string(RemoteKey::ReverseElementIos), true},
        {std::string(RemoteKey::InterstitialEndLevel), std::string("1111")},
        {std::string(RemoteKey::InterstitialStartLevel), std::string("1111")},
        {std::string(RemoteKey::AdsTime), int64_t{30}},
        {std::string(RemoteKey::MiddleAds), false},
    };
}

const RemoteValue* BuiltIn(std::string_view key) {
    // Built on the first call and kept until the process ends, so the pointers handed out stay
    // valid.
    static const engine::RemoteValues defaults = Defaults();
    for (const auto& [name, value] : defaults)
        if (name == key) return &value;
    return nullptr;
}

/// The service's value when it has the default's kind, else the default. The service may answer
/// before its defaults are set (values kept from an earlier run), so the kind is checked here too.
const RemoteValue* Read(std::string_view key) {
    // With no engine running, the default alone answers, so the getters also work before start and
    // after shutdown.
    const RemoteValue* fallback = BuiltIn(key);
    if (!engine::Engine::HasCurrent()) return fallback;
    const RemoteValue* value = engine::Engine::Current().remoteConfig().Value(key);
    // If one of the two is missing the other is returned, and nullptr if both are. A key without a
    // default gets no kind check here, so the getters test the kind themselves.
    if (!value || !fallback) return value ? value : fallback;
    // A whole number may stand in for a fractional default, but not the reverse: 50 for
    // percent_combo_sale (default 100.0) is kept, while 45.5 for ads_time (default 30) gives 30.
    const bool sameKind = value->index() == fallback->index() ||
                          (std::holds_alternative<double>(*fallback) && std::holds_alternative<int64_t>(*value));
    return sameKind ? value : fallback;
}

// Narrows only after a range check, so an out-of-range number is refused instead of wrapping. A
// number written as 5.0 is not an integer to the parser and is refused too.
std::optional<int32_t> Int32Of(const nlohmann::json& member) {
    if (!member.is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned. Reading 18446744073709551615 as int64_t
    // would turn it into -1 and pass the signed range check, so this case is compared as uint64_t.
    if (member.is_number_unsigned()) {
        const auto value = member.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    const auto value = member.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

// All or nothing: the first bad record drops those already collected, so a partly valid body never
// reaches the preferences. An empty array is valid and gives an empty list. `why` is written only
// on failure.
std::optional<SettingAPI> ParseSettings(std::string_view body, std::string& why) {
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before anything else.
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, /*allow_exceptions*/ false);
    if (parsed.is_discarded()) {
        why = "answered a body that is not JSON";
        return std::nullopt;
    }
    if (!parsed.is_array()) {
        why = fmt::format("answered JSON that is not an array of settings ({})", parsed.type_name());
        return std::nullopt;
    }
    SettingAPI api;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const nlohmann::json& record = parsed[i];
        // Writes the reason and returns nullopt, so each check below is one return. The index
        // counts from 0: a second record lacking its id reads "answered setting 1 without id as a
        // 32-bit integer".
        auto wrong = [&why, i](std::string_view member, std::string_view expected) {
            why = fmt::format("answered setting {} without {} as {}", i, member, expected);
            return std::nullopt;
        };
        if (!record.is_object()) return wrong("being an object", "expected");
        Config config;
        const auto id = record.contains("id") ? Int32Of(record["id"]) : std::nullopt;
        if (!id) return wrong("id", "a 32-bit integer");
        const auto intValue = record.contains("int_value") ? Int32Of(record["int_value"]) : std::nullopt;
        if (!intValue) return wrong("int_value", "a 32-bit integer");
        // contains must come first: operator[] on a const object does not insert a missing key,
        // and using it for one is undefined.
        if (!record.contains("key_name") || !record["key_name"].is_string()) return wrong("key_name", "a text");
        if (!record.contains("string_value") || !record["string_value"].is_string())
            return wrong("string_value", "a text");
        config.id = *id;
        config.int_value = *intValue;
        config.key_name = record["key_name"].get<std::string>();
        config.string_value = record["string_value"].get<std::string>();
        api.config.push_back(std::move(config));
    }
    return api;
}

void RemoteSettings::OnCreate() {
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
}

void RemoteSettings::OnStart() {
    // Only the current instance starts the flow, so a duplicate in a later scene does not fetch
    // again.
    if (Instance() != this) return;
    InitRemoteConfig();
}

void RemoteSettings::OnDestroy() {
    // The engine may already be gone when the component is destroyed, hence the check before
    // asking it to cancel.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().http().Cancel(settingsRequest);
}

void RemoteSettings::InitRemoteConfig() {
    engine::Engine::Current().remoteConfig().CheckAndFixDependencies(
        [self = engine::Handle(this)](engine::DependencyStatus status) {
            RemoteSettings* settings = self.Get();
            if (settings == nullptr) return;
            // Stored for either outcome. When the status is not Available the chain ends here: no
            // fetch is made, isRemoteConfigInitialized stays false, and Read still has the
            // built-in defaults.
            settings->dependencyStatus = status;
            if (status == engine::DependencyStatus::Available) {
                settings->InitializeRemoteConfig();
                return;
            }
            engine::Log::Error(fmt::format(DependencyErrorLine, engine::DependencyStatusName(status)));
        });
}

void RemoteSettings::InitializeRemoteConfig() {
    engine::Engine::Current().remoteConfig().SetDefaults(Defaults());
    engine::Log::Info(ConfiguredLine);
    // Means that the defaults are set, not that fetched values have arrived; onFetchCompleted
    // signals those.
    isRemoteConfigInitialized = true;
    FetchDataAsync();
}

void RemoteSettings::FetchDataAsync() {
    engine::Log::Info(FetchingLine);
    engine::Engine::Current().remoteConfig().Fetch([self = engine::Handle(this)](engine::FetchTaskResult task) {
        if (RemoteSettings* settings = self.Get()) settings->FetchComplete(task);
    });
}

// The task result only chooses a log line. What happens next depends on the status the service
// itself records, so a canceled or faulted task passes through the second switch as well.
void RemoteSettings::FetchComplete(engine::FetchTaskResult task) {
    switch (task) {
        case engine::FetchTaskResult::Canceled:
            engine::Log::Info(FetchCanceledLine);
            break;
        case engine::FetchTaskResult::Faulted:
            engine::Log::Info(FetchErrorLine);
            break;
        case engine::FetchTaskResult::Completed:
            engine::Log::Info(FetchSucceededLine);
            break;
    }
    engine::IRemoteConfig& service = engine::Engine::Current().remoteConfig();
    const engine::RemoteFetchInfo& info = service.info();
    switch (info.lastFetchStatus) {
        // Activation comes before the event, so listeners that read keys do so after the service
        // was told to switch to the fetched values.
        case engine::LastFetchStatus::Success:
            (void)service.Activate();
            engine::Log::Info(fmt::format(LoadedLine, engine::IsoUtc(info.fetchTime)));
            onFetchCompleted.Invoke();
            break;
        case engine::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
                engine::Log::Info(std::string(ThrottledLine) + engine::IsoUtc(info.throttledEndTime));
            else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
                engine::Log::Info(FailedUnknownLine);
            break;
        case engine::LastFetchStatus::Pending:
            engine::Log::Info(PendingLine);
            break;
    }
}

void RemoteSettings::RequestSettings() {
    engine::Engine& engine = engine::Engine::Current();
    if (engine.servicesUrl().empty()) return;  // offline: nothing to ask, nothing is written
    const std::string url = engine.servicesUrl() + std::string(SettingsPath);
    // Keeps one request outstanding: a second call drops the first, whose id is overwritten below.
    engine.http().Cancel(settingsRequest);
    engine::HttpRequest request{.url = url, .headers = {{std::string(OfferVersionHeader), std::string(OfferVersion)}}};
    // The address is captured by copy because the answer's log lines need it after this function
    // has returned.
    settingsRequest = engine.http().Send(std::move(request), [self = engine::Handle(this),
                                                              url](const engine::HttpResponse& answer) {
        RemoteSettings* settings = self.Get();
        if (settings == nullptr) return;
        // Cleared before any check, so that on every path a later Cancel no longer names a
        // finished request.
        settings->settingsRequest = 0;
        if (!answer.answered()) {
            engine::Log::Warning(fmt::format(SettingsFailedLine, url, fmt::format("failed ({})", answer.errorText)));
            return;
        }
        engine::Log::Info(std::string(ReceivedLine) + answer.body);
        if (answer.status != 200) {
            engine::Log::Warning(
                fmt::format(SettingsFailedLine, url, fmt::format("answered status {}", answer.status)));
            return;
        }
        std::string why;
        const std::optional<SettingAPI> api = ParseSettings(answer.body, why);
        if (!api) {
            engine::Log::Warning(fmt::format(SettingsFailedLine, url, why));
            return;
        }
        settings->LoadSettingSuccess(api->config);
    });
}

// Records are written in order, so of two with the same key_name the last wins; names absent from
// the list keep their earlier values. A record "LevelFinish" with int_value 3 sets
// "LevelFinish_Int", the key InterstitialConditionPrefKey::Interval builds.
void RemoteSettings::LoadSettingSuccess(const std::vector<Config>& configs) {
    for (const Config& config : configs) {
        engine::Prefs::SetString(SettingsPrefKey::Text(config.key_name), config.string_value);
        engine::Prefs::SetInt(SettingsPrefKey::Number(config.key_name), config.int_value);
    }
}

bool RemoteSettings::GetBool(std::string_view key) {
    const RemoteValue* value = Read(key);
    return value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
}

int64_t RemoteSettings::GetInt(std::string_view key) {
    const RemoteValue* value = Read(key);
    if (value == nullptr) return 0;
    if (const auto* whole = std::get_if<int64_t>(value)) return *whole;
    // A fractional value counts only if it is whole: 100.0 gives 100, 99.5 gives 0. The bound
    // stays below the int64_t limit of about 9.22e18, so the cast is defined; NaN fails the
    // equality and infinity the bound.
    if (const auto* number = std::get_if<double>(value);
        number && std::trunc(*number) == *number && std::abs(*number) < 9.0e18)
        return static_cast<int64_t>(*number);
    return 0;
}

double RemoteSettings::GetDouble(std::string_view key) {
    const RemoteValue* value = Read(key);
    if (value == nullptr) return 0.0;
    if (const auto* whole = std::get_if<int64_t>(value)) return static_cast<double>(*whole);
    if (const auto* number = std::get_if<double>(value)) return *number;
    return 0.0;
}

std::string RemoteSettings::GetString(std::string_view key) {
    const RemoteValue* value = Read(key);
    // get_if yields nullptr for another kind, and the text is returned as a copy, so callers do
    // not depend on the service's storage.
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

}  // namespace game
