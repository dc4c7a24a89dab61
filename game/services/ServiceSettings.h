#pragma once
// ServiceSettings: the values the outside services are configured with, read from the content
// folder's settings.json: the pass phrase and salt that seal the purchase record, and the ad and
// attribution identifiers. Missing values stay empty; the services say so when they need them.

#include "engine/sdk/RecordCipher.h"

#include <filesystem>
#include <string>

namespace game {

struct AdIdentifiers {
    std::string mediationSdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string appOpenAdUnitId;
    std::string attributionAppToken;
};

struct ServiceSettings {
    static constexpr std::string_view FileName = "settings.json";

    engine::RecordCipherSettings purchaseCipher;
    AdIdentifiers ads;
    AdIdentifiers developmentAds;  // the development build's; its app-open unit is the release one
    std::string problem;           // why the file could not be read; empty when it was

    /// Reads `file`; a missing or malformed file gives empty values and a problem text.
    static ServiceSettings Load(const std::filesystem::path& file);
    /// The settings of the content folder, read once per process.
    static const ServiceSettings& Current();
};

}  // namespace game
