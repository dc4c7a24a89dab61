/*
 * Holds three sets of values: the defaults, the values in use and a fetched set waiting to be
 * activated. A body from the server is parsed and checked as a whole against the defaults, then
 * waits until Activate moves it into use and writes it to the store file. The constructor reads
 * that file back through the same parser. Reads look at the values in use first and fall back to
 * the default when the kinds differ. A failed fetch changes only the fetch status, so reads go on
 * as before.
 */
#include "engine/sdk/RemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <limits>

namespace engine {

// {0} is the address and {1} a reason that continues the sentence, so each reason starts with a
// verb, such as "answered status 404".
constexpr std::string_view BadAnswerLine = "Remote config: {0} {1}; the values in use stay";
constexpr std::string_view BadStoreLine = "Remote config: ignoring the kept values in '{0}': {1}";
constexpr std::string_view CannotStoreLine = "Remote config: cannot keep the activated values in '{0}'";

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a number cast to the enum that names none of its members.
    return "UnavailableOther";
}

namespace {

const RemoteValue* Find(const RemoteValues& values, std::string_view key) {
    for (const auto& [name, value] : values)
        if (name == key) return &value;
    return nullptr;
}

/// A whole number where a fractional one is expected reads fine; nothing else mixes.
bool SameKind(const RemoteValue& expected, const RemoteValue& value) {
    // The index is the variant's alternative, so equal indexes mean the same type. A default of
    // 1.5 accepts 2, but a default of 2 refuses 1.5.
    if (expected.index() == value.index()) return true;
    return std::holds_alternative<double>(expected) && std::holds_alternative<int64_t>(value);
}

std::string_view KindName(const RemoteValue& value) {
    // Indexed by the variant's alternative, so the order must follow the types in RemoteValue.
    constexpr std::string_view Names[] = {"a boolean", "a whole number", "a number", "a text"};
    return Names[value.index()];
}

std::optional<RemoteValue> ScalarOf(const nlohmann::json& json) {
    if (json.is_boolean()) return RemoteValue(json.get<bool>());
    // The library also counts unsigned numbers as integers, and parses 5 as unsigned but -5 as
    // signed; the unsigned ones are left to the range check below.
    if (json.is_number_integer() && !json.is_number_unsigned()) return RemoteValue(json.get<int64_t>());
    if (json.is_number_unsigned()) {
        const auto number = json.get<uint64_t>();
        // Above the int64_t maximum the cast would turn negative, so the number is kept as a
        // double, at the cost of its last digits.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return RemoteValue(json.get<double>());
        return RemoteValue(static_cast<int64_t>(number));
    }
    if (json.is_number_float()) return RemoteValue(json.get<double>());
    if (json.is_string()) return RemoteValue(json.get<std::string>());
    return std::nullopt;
}

// A file that cannot be opened gives an empty text, which the parser then reports as not JSON.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ToJson(const RemoteValues& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        std::visit([&object, &name = key](const auto& v) { object[name] = v; }, value);
    return object.dump(2) + "\n";
}

}  // namespace

std::variant<RemoteValues, std::string> ParseRemoteValues(std::string_view json, const RemoteValues& defaults) {
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions*/ false);
    if (parsed.is_discarded()) return std::string("answered a body that is not JSON");
    if (!parsed.is_object())
        return fmt::format("answered JSON that is not an object of values ({})", parsed.type_name());
    RemoteValues values;
    for (const auto& [key, member] : parsed.items()) {
        std::optional<RemoteValue> value = ScalarOf(member);
        if (!value) return fmt::format("answered '{}' as {}, not a text, boolean or number", key, member.type_name());
        // A key without a default is taken with whatever kind it has. One member of the wrong kind
        // refuses the whole body, so values from two answers never mix.
        if (const RemoteValue* expected = Find(defaults, key); expected && !SameKind(*expected, *value))
            return fmt::format("answered '{}' = {}, where {} is expected", key, member.dump(), KindName(*expected));
        values.emplace_back(key, std::move(*value));
    }
    return values;
}

HttpRemoteConfig::HttpRemoteConfig(Setup setup)
    : http(setup.http),
      queue(setup.mainThread),
      clock(setup.clock),
      url(setup.servicesUrl.empty() ? std::string() : setup.servicesUrl + std::string(ServicePath)),
      store(std::move(setup.storeFile)) {
    if (store.empty() || !std::filesystem::exists(store)) return;
    // No defaults are set yet, so kinds go unchecked here; Value compares them on each read.
    auto kept = ParseRemoteValues(ReadWhole(store), {});
    if (auto* error = std::get_if<std::string>(&kept)) {
        Log::Warning(fmt::format(BadStoreLine, store.string(), *error));
        return;
    }
    activated = std::move(std::get<RemoteValues>(kept));
}

// The request's callback holds this object's address, so it must not run once the object is gone.
HttpRemoteConfig::~HttpRemoteConfig() { http.Cancel(fetching); }

void HttpRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // The local service needs nothing on the device; being offline is a fetch failure, not this.
    queue.Post([answer = std::move(done)] {
        if (answer) answer(DependencyStatus::Available);
    });
}

void HttpRemoteConfig::SetDefaults(RemoteValues values) { defaults = std::move(values); }

void HttpRemoteConfig::Fetch(std::function<void(FetchTaskResult)> done) {
    if (url.empty()) {
        queue.Post([this, answer = std::move(done)] { Failed({}, answer); });
        return;
    }
    http.Cancel(fetching);
    fetching = http.Send({.url = url}, [this, answer = std::move(done)](const HttpResponse& response) {
        // Cleared before the answer is handled: a `done` that calls Fetch again stores a new id,
        // which must not be overwritten.
        fetching = 0;
        Answered(response, answer);
    });
}

void HttpRemoteConfig::Answered(const HttpResponse& response, const std::function<void(FetchTaskResult)>& done) {
    if (!response.answered()) return Failed(fmt::format("failed ({})", response.errorText), done);
    if (response.status != 200) return Failed(fmt::format("answered status {}", response.status), done);
    auto parsed = ParseRemoteValues(response.body, defaults);
    if (auto* error = std::get_if<std::string>(&parsed)) return Failed(*error, done);
    // Set together with the status before `done` runs, so that `done` can call Activate at once.
    fetched = std::move(std::get<RemoteValues>(parsed));
    fetchInfo.lastFetchStatus = LastFetchStatus::Success;
    fetchInfo.fetchTime = clock.NowUtc();
    if (done) done(FetchTaskResult::Completed);
}

/// Without a reason the service is simply offline, which is not worth a warning.
void HttpRemoteConfig::Failed(const std::string& why, const std::function<void(FetchTaskResult)>& done) {
    if (!why.empty()) Log::Warning(fmt::format(BadAnswerLine, url, why));
    fetchInfo.lastFetchStatus = LastFetchStatus::Failure;
    fetchInfo.lastFetchFailureReason = FetchFailureReason::Error;
    if (done) done(FetchTaskResult::Faulted);
}

bool HttpRemoteConfig::Activate() {
    if (!fetched) return false;
    activated = std::move(*fetched);
    // Moving out of an optional leaves it engaged; without the reset a second Activate would
    // return true and put moved-from values in use.
    fetched.reset();
    if (store.empty()) return true;
    // Written beside the store and then renamed over it, so a failed write leaves the earlier file
    // as it was.
    const std::filesystem::path temporary = store.string() + ".tmp";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson(activated);
        // Flushing brings out write errors while they can still stop the rename; the end of the
        // block closes the file before it is renamed.
        if (!out.flush()) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(temporary, store, error);
    if (error) Log::Warning(fmt::format(CannotStoreLine, store.string()));
    return true;
}

// The result may hold an int64_t where the default is a double, so readers must handle both. The
// pointer leads into the stored lists and lasts only until SetDefaults or Activate replaces them.
const RemoteValue* HttpRemoteConfig::Value(std::string_view key) const {
    const RemoteValue* fallback = Find(defaults, key);
    const RemoteValue* value = Find(activated, key);
    if (value && (!fallback || SameKind(*fallback, *value))) return value;
    return fallback;
}

}  // namespace engine
