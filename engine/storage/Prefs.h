#pragma once
// Prefs: the game's way to the preference store of the current engine (flags, counters, small
// texts, settings). Main thread only. Every change is stored before the call returns.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    /// The stored value, or defaultValue when the key is missing or holds another type.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// True when the latest change did not reach storage; it is kept in memory and stored with a
    /// later change (see PrefStore::LastWriteFailed). The game uses it to tell the player.
    [[nodiscard]] static bool LastWriteFailed();
    /// Why the latest change did not reach storage; empty when it did.
    [[nodiscard]] static std::string LastWriteError();
};

}  // namespace engine
