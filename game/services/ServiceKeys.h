#pragma once
// Save-file and preference keys owned by the outside services: advertising state, interstitial
// pacing, delivered settings, the remove-ads offer and the purchase service's data.

#include <string>
#include <string_view>

namespace game {

/// AdManager: first start done, starts since then, and advertisements removed by purchase.
struct AdManagerPrefKey {
    static constexpr std::string_view FirstOpen = "FirstOpen";
    static constexpr std::string_view PlayTime = "PlayTime";
    static constexpr std::string_view RemoveAds = "RemoveAds";
};

/// InterstitialCondition: per interstitial type ("LevelFinish"), the opportunities counted since the
/// last one shown (type + "_current") and the interval delivered by the settings (type + "_Int").
struct InterstitialConditionPrefKey {
    static constexpr std::string_view CurrentSuffix = "_current";
    static constexpr std::string_view IntervalSuffix = "_Int";
    static std::string Current(std::string_view type) { return std::string(type).append(CurrentSuffix); }
    static std::string Interval(std::string_view type) { return std::string(type).append(IntervalSuffix); }
};

/// The settings endpoint stores each delivered setting as name + "_String" and name + "_Int".
struct SettingsPrefKey {
    static constexpr std::string_view StringSuffix = "_String";
    static constexpr std::string_view IntSuffix = "_Int";
    static std::string Text(std::string_view name) { return std::string(name).append(StringSuffix); }
    static std::string Number(std::string_view name) { return std::string(name).append(IntSuffix); }
};

/// OfferAds: the packed local day the remove-ads offer was last shown.
struct OfferAdsSaveKey {
    static constexpr std::string_view DefaultSave = "Offer_Ads";
};

/// PurchaseManager: its saved data, stored enciphered under an enciphered form of this key.
struct PurchaseManagerPrefKey {
    static constexpr std::string_view PurchaseDataKey = "PurchaseDataKey";
};

}  // namespace game
