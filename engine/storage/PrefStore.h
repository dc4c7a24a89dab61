#pragma once
// PrefStore: the persistent key -> value store for the game's flags, counters, small texts and
// settings, kept in one SQLite file of the data folder. The Engine owns one; game code reaches it
// through Prefs. Every set and delete is committed before the call returns and survives the
// process being killed right after it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefStore {
public:
    static constexpr std::string_view FileName = "prefs.sqlite3";

    /// Opens (or creates) the store in this file; an empty path keeps it in memory for this run.
    /// A file that cannot be used as a store is moved aside as "<file>.damaged-<n>" (with its
    /// -wal and -shm companions), an error is logged, and a fresh store is started.
    explicit PrefStore(const std::filesystem::path& file);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Keys are case-sensitive; a key holds one value of one type, and setting it with another
    // type replaces both. Failures to store are logged as errors.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);  // kept bit for bit
    void SetString(std::string_view key, std::string_view value);

    /// The stored value, or defaultValue when the key is missing or holds another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// True when the key holds a value of any type (also 0 or the empty text).
    bool HasKey(std::string_view key) const;
    /// Removes the key; a missing key is left alone.
    void DeleteKey(std::string_view key);
    void DeleteAll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
