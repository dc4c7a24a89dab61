#pragma once
// PrefStore: the persistent key -> value store for the game's flags, counters, small texts and
// settings, kept in one SQLite file of the data folder. The Engine owns one; game code reaches it
// through Prefs. Every set and delete is committed before the call returns and survives the
// process being killed right after it. The store reads the whole file when it opens and answers
// reads from memory (the game is the file's only writer); setting the value already stored, or
// deleting a missing key, writes nothing.
//
// The store never gives up the player's keys for a file it merely cannot write. Another program
// holding the lock is waited for; a full disk, a read-only file or folder, or a lock held past
// every retry make the change stay in memory (reads see it at once), the failure is logged once
// and LastWriteFailed tells the caller, and the next change that the file takes stores the kept
// ones with it. Only a file that is damaged or is not a store is moved aside.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefStore {
public:
    static constexpr std::string_view FileName = "prefs.sqlite3";
    /// How long one attempt waits for a lock another program holds on the file.
    static constexpr std::chrono::milliseconds DefaultLockWait{1000};

    /// Opens (or creates) the store in this file; an empty path keeps it in memory for this run.
    /// A damaged file, or one that holds something else, is moved aside as "<file>.damaged-<n>"
    /// (with its -wal and -shm companions), an error is logged, and a fresh store is started. A file
    /// that can only be read (read-only file or folder, full disk) is opened for reading: its keys
    /// stay visible, changes stay in memory, and opening it for writing is tried again at the 1st,
    /// 2nd, 4th, 8th ... refused change. A lock is waited for `lockWait`, a few times over.
    explicit PrefStore(const std::filesystem::path& file, std::chrono::milliseconds lockWait = DefaultLockWait);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Keys are case-sensitive; a key holds one value of one type, and setting it with another
    // type replaces both. A change the file does not take is kept in memory (see LastWriteFailed).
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

    /// True when the latest set or delete did not reach the file: it (and any earlier change that
    /// did not) is kept in memory for this run, is seen by every read, and is stored by the next
    /// change the file takes. False again once a change is stored.
    [[nodiscard]] bool LastWriteFailed() const;
    /// Why the latest change did not reach the file (names the key, the file and the reason); empty
    /// when it did.
    [[nodiscard]] std::string LastWriteError() const;
    /// False while the file is open for reading only, or could not be opened at all; changes then
    /// stay in memory (after an open that failed outright, for the rest of the run).
    [[nodiscard]] bool TakesWrites() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
