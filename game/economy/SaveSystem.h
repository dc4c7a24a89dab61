#pragma once
// The save store: one file per key in the data folder (<data>/<key>.dat), each holding one value
// (a 32-bit or 64-bit integer, or a list of integers, strings or booleans). Every operation is
// static and needs no instance; a save replaces the file all at once and is seen by the next load.
// Failures to read, write or decode a file propagate to the caller; a missing file is the default.

#include "game/core/SceneSingleton.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

template <class T>
concept SaveValue = std::same_as<T, int32_t> || std::same_as<T, int64_t> || std::same_as<T, std::vector<int32_t>> ||
    std::same_as<T, std::vector<std::string>> || std::same_as<T, std::vector<bool>>;

namespace detail {
template <class T>
struct Loaded {
    using type = T;
};
template <class E>
struct Loaded<std::vector<E>> {
    using type = std::optional<std::vector<E>>;
};
}  // namespace detail

/// What Load gives: the integer itself (0 when missing), or the list (nullopt when missing).
template <class T>
using LoadedValue = typename detail::Loaded<T>::type;

class SaveSystem : public SceneSingleton<SaveSystem> {
public:
    static void SaveInt(std::string_view key, int32_t value);
    /// The stored 32-bit integer, or defaultValue when the key has no file.
    static int32_t LoadInt(std::string_view key, int32_t defaultValue);

    /// Lists are written with the capacity a list grown by adding its items would have.
    template <SaveValue T>
    static void Save(std::string_view key, const T& value);
    /// Save for the frame thread: checks that the save can be made (failing as Save does when it
    /// cannot), then the file is replaced off the frame; Load sees the new value at once.
    template <SaveValue T>
    static void SaveInBackground(std::string_view key, const T& value);
    /// The stored value, or 0 / nullopt when the key has no file. A file holding another kind of
    /// value fails with engine::InvalidCast. A null entry of a stored string list reads as "".
    template <SaveValue T>
    static LoadedValue<T> Load(std::string_view key);

    /// Deletes the key's file; nothing when there is none.
    static void DeletePath(std::string_view key);

    /// Stores today's local date as short-date text of the current culture under "First_Day_Open".
    static void SaveFirstDayOpen();
    /// The text under "First_Day_Open", or "" when absent.
    static std::string GetFirstDayOpen();

    /// The key's file. engine::ArgumentError for a key that would name anything but one file in the
    /// data folder (empty, "." or "..", or holding a path separator or NUL), and
    /// engine::InvalidOperation when the engine has no data folder.
    static std::filesystem::path PathOf(std::string_view key);
    /// True for a key whose file the store can keep: PathOf accepts it and it has at most 247 bytes,
    /// so that its file names fit the 255 bytes a file name may have. Authored keys (world
    /// identifiers, building seeds) are checked with it when they are read.
    [[nodiscard]] static bool IsSaveableKey(std::string_view key);
    /// What IsSaveableKey asks, for messages about a refused key.
    static constexpr std::string_view SaveableKeyRule =
        "a save key names one file in the data folder, so it may not be empty, \".\" or \"..\", nor hold \"/\", "
        "\"\\\" or a NUL character, nor be longer than 247 bytes";
};

}  // namespace game
