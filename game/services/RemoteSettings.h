#pragma once
// RemoteSettings: the tuning values that can change without a release, read by key when they are
// needed. Until a remote configuration service answers, every key reads its built-in default.

#include <cstdint>
#include <string>
#include <string_view>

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

class RemoteSettings {
public:
    /// The value of a boolean key; false for a key that is not boolean.
    static bool GetBool(std::string_view key);
    /// The value of a whole-number key; 0 for a key that is not a number.
    static int64_t GetInt(std::string_view key);
    /// The value of a text key; "" for a key that is not a text.
    static std::string GetString(std::string_view key);
};

}  // namespace game
