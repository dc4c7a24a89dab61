#pragma once
// RemoteSettings: the tuning values that can change without a release, read by key when they are
// needed, and the settings endpoint whose named settings go to the preference store. At start it
// sets the built-in defaults, fetches from the online services and activates what came; reads made
// before that, offline or after a bad answer see the values the service last activated (kept in
// the data folder) or the defaults. It lives for the whole run.

#include "engine/core/Event.h"
#include "engine/net/Http.h"
#include "engine/sdk/RemoteConfig.h"
#include "game/core/SceneSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct RemoteKey {
    static constexpr std::string_view AdsTime = "ads_time";
    static constexpr std::string_view MiddleAds = "middle_ads";
    static constexpr std::string_view InterstitialEndLevel = "Interstitial_End_Level";
    static constexpr std::string_view InterstitialStartLevel = "Interstitial_Start_Level";
    static constexpr std::string_view ReverseElementAndroid = "Reverse_Element_Android";
    static constexpr std::string_view ReverseElementIos = "Reverse_Element_IOS";
    static constexpr std::string_view IsSale = "is_sale";
    static constexpr std::string_view PercentComboSale = "percent_combo_sale";
};

/// One named setting of the settings endpoint.
struct Config {
    int32_t id = 0;
    int32_t int_value = 0;
    std::string key_name;
    std::string string_value;
};

/// The settings endpoint's answer.
struct SettingAPI {
    std::vector<Config> config;
};

class RemoteSettings : public SceneSingleton<RemoteSettings> {
public:
    static constexpr std::string_view SettingsPath = "/api/config/tesslyios";
    static constexpr std::string_view OfferVersionHeader = "H-Offer-version";
    static constexpr std::string_view OfferVersion = "1.0";

    static constexpr std::string_view DependencyErrorLine = "RemoteConfig is not available on this device: {0}";
    static constexpr std::string_view ConfiguredLine = "RemoteConfig configured and ready!";
    static constexpr std::string_view FetchingLine = "Fetching Data...";
    static constexpr std::string_view FetchCanceledLine = "Fetch canceled.";
    static constexpr std::string_view FetchErrorLine = "Fetch encountered an error.";
    static constexpr std::string_view FetchSucceededLine = "Fetch completed successfully!";
    static constexpr std::string_view LoadedLine = "Remote data loaded and ready (last fetch time {0}).";
    static constexpr std::string_view ThrottledLine = "Fetch throttled until ";
    static constexpr std::string_view FailedUnknownLine = "Fetch failed for unknown reason";
    static constexpr std::string_view PendingLine = "Latest Fetch call still pending.";
    static constexpr std::string_view ReceivedLine = "Received: ";

    /// Keeps its node across scene loads.
    void OnCreate() override;
    /// Sets the defaults, fetches and activates (once per run).
    void OnStart() override;
    void OnDestroy() override;

    void InitRemoteConfig();
    void InitializeRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(engine::FetchTaskResult task);

    /// Reads the settings endpoint once; an answer of status 200 that is a JSON array of records
    /// is stored by LoadSettingSuccess, anything else stores nothing.
    void RequestSettings();
    /// For each record in order: string_value under key_name + "_String", int_value under key_name + "_Int".
    void LoadSettingSuccess(const std::vector<Config>& configs);

    /// The value of a boolean key; false for a key that is not boolean.
    static bool GetBool(std::string_view key);
    /// The value of a whole-number key; 0 for a key that is not a whole number.
    static int64_t GetInt(std::string_view key);
    /// The value of a number key (whole numbers included); 0 for a key that is not a number.
    static double GetDouble(std::string_view key);
    /// The value of a text key; "" for a key that is not a text.
    static std::string GetString(std::string_view key);

    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    bool isRemoteConfigInitialized = false;
    engine::Event<> onFetchCompleted;  // after a successful activation

private:
    engine::HttpRequestId settingsRequest = 0;
};

/// Reads the settings endpoint's body: a JSON array of records with the members id, int_value
/// (32-bit integers), key_name and string_value (texts). nullopt, with the reason, for anything else.
std::optional<SettingAPI> ParseSettings(std::string_view body, std::string& why);

}  // namespace game
