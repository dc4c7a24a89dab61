/*
 * Reads the ad identifiers and purchase cipher texts from one JSON file. Load sets `problem` only
 * when the file cannot be opened or its root is not an object; gaps below that level become empty
 * texts. Current keeps one loaded copy for the whole run.
 */
#include "game/services/ServiceSettings.h"

#include "game/scenes/CatalogueScenes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace game {

namespace {

// A missing member and one of another type, such as a number, both give an empty text.
std::string Text(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

AdIdentifiers ReadAds(const nlohmann::json& ads) {
    if (!ads.is_object()) return {};
    return {
        .mediationSdkKey = Text(ads, "mediation_sdk_key"),
        .interstitialAdUnitId = Text(ads, "interstitial_ad_unit"),
        .rewardedAdUnitId = Text(ads, "rewarded_ad_unit"),
        .bannerAdUnitId = Text(ads, "banner_ad_unit"),
        .appOpenAdUnitId = Text(ads, "app_open_ad_unit"),
        .attributionAppToken = Text(ads, "attribution_app_token"),
    };
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
    ServiceSettings settings;
    std::ifstream in(file);
    if (!in) {
        settings.problem = fmt::format("cannot open {}", file.string());
        return settings;
    }
    // Exceptions are off, so a syntax error yields a discarded value, which is not an object and
    // gets the same message as a root array.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object()) {
        settings.problem = fmt::format("{}: expected a JSON object", file.string());
        return settings;
    }
    if (auto purchase = root.find("purchase"); purchase != root.end() && purchase->is_object()) {
        settings.purchaseCipher.passPhrase = Text(*purchase, "pass_phrase");
        settings.purchaseCipher.salt = Text(*purchase, "salt");
    }
    if (auto ads = root.find("ads"); ads != root.end()) settings.ads = ReadAds(*ads);
    if (auto ads = root.find("development_ads"); ads != root.end()) settings.developmentAds = ReadAds(*ads);
    return settings;
}

const ServiceSettings& ServiceSettings::Current() {
    // Loaded on the first call only, so later edits to the file are not seen. With no content
    // folder, FileName is taken relative to the working directory.
    static const ServiceSettings settings = [] {
        const std::filesystem::path content = FindContentFolder();
        return Load(content.empty() ? std::filesystem::path(FileName) : content / FileName);
    }();
    return settings;
}

}  // namespace game
