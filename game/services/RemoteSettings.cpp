#include "game/services/RemoteSettings.h"

#include <array>
#include <variant>

namespace game {

namespace {

using RemoteValue = std::variant<bool, int64_t, std::string_view>;

struct RemoteDefault {
    std::string_view key;
    RemoteValue value;
};

// Built-in defaults, in the order they are handed to the remote service.
const std::array<RemoteDefault, 8> Defaults{{
    {RemoteKey::PercentComboSale, int64_t{100}},
    {RemoteKey::IsSale, false},
    {RemoteKey::ReverseElementAndroid, true},
    {RemoteKey::ReverseElementIos, true},
    {RemoteKey::InterstitialEndLevel, std::string_view("1111")},
    {RemoteKey::InterstitialStartLevel, std::string_view("1111")},
    {RemoteKey::AdsTime, int64_t{30}},
    {RemoteKey::MiddleAds, false},
}};

const RemoteValue* Find(std::string_view key) {
    for (const RemoteDefault& entry : Defaults)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

}  // namespace

bool RemoteSettings::GetBool(std::string_view key) {
    const RemoteValue* value = Find(key);
    return value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
}

int64_t RemoteSettings::GetInt(std::string_view key) {
    const RemoteValue* value = Find(key);
    return value && std::holds_alternative<int64_t>(*value) ? std::get<int64_t>(*value) : 0;
}

std::string RemoteSettings::GetString(std::string_view key) {
    const RemoteValue* value = Find(key);
    return value && std::holds_alternative<std::string_view>(*value) ? std::string(std::get<std::string_view>(*value))
                                                                     : std::string();
}

}  // namespace game
