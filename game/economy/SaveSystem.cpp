/*
 * Keeps single values in files of their own, one for each key. Save turns a value into its file
 * form with ToStored and hands it to NrbfFile; Load reads the file, casts it to the type Stored
 * names and turns it back with FromStored. PathOf checks the key on the way to every file
 * operation, so a refused key throws before a file is touched. The first-start date goes through
 * Prefs instead.
 */
#include "game/economy/SaveSystem.h"

#include "engine/core/Exceptions.h"
#include "engine/loop/Engine.h"
#include "engine/storage/DateTime.h"
#include "engine/storage/NrbfFile.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Culture.h"
#include "game/economy/EconomyKeys.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr std::string_view FileExtension = ".dat";
constexpr std::string_view RefusedKeyText =
    "Save key '{}' is refused: a key names one file in the data folder, so it may not be empty, '.' or "
    "'..', nor hold '/', '\\' or a NUL character";
constexpr std::string_view NoDataFolderText = "Cannot use save key '{}': the engine has no data folder";

// The key as it can be shown in a message: control characters as \xNN.
std::string Shown(std::string_view key) {
    std::string shown;
    for (char c : key) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // escaped too, breaking up UTF-8 letters. A newline comes out as \x0A.
        if (static_cast<unsigned char>(c) < 0x20)
            shown += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
        else
            shown += c;
    }
    return shown;
}

engine::NrbfValue ToStored(int32_t value) { return value; }
engine::NrbfValue ToStored(int64_t value) { return value; }
engine::NrbfValue ToStored(const std::vector<int32_t>& items) { return engine::GrownList(items); }
engine::NrbfValue ToStored(const std::vector<bool>& items) { return engine::GrownList(items); }
// The file form of a string list can hold null entries, so each string is wrapped in an optional;
// no nulls are written from here.
engine::NrbfValue ToStored(const std::vector<std::string>& items) {
    return engine::GrownList(std::vector<std::optional<std::string>>(items.begin(), items.end()));
}

// Names the type a value has in its file: integers stay as they are, lists become the Nrbf list
// types. A new kind of value needs a ToStored overload, and an entry here with a FromStored
// overload if its file form differs.
template <class T>
struct Stored {
    using type = T;
};
template <>
struct Stored<std::vector<int32_t>> {
    using type = engine::NrbfList<int32_t>;
};
template <>
struct Stored<std::vector<bool>> {
    using type = engine::NrbfList<bool>;
};
template <>
struct Stored<std::vector<std::string>> {
    using type = engine::NrbfStringList;
};

template <class T>
T FromStored(T value) {
    return value;
}
template <class E>
std::vector<E> FromStored(engine::NrbfList<E> list) {
    return std::move(list.items);
}
std::vector<std::string> FromStored(engine::NrbfStringList list) {
    std::vector<std::string> items;
    items.reserve(list.items.size());
    for (std::optional<std::string>& item : list.items) items.push_back(item ? std::move(*item) : std::string());
    return items;
}

}  // namespace

std::filesystem::path SaveSystem::PathOf(std::string_view key) {
    // The length is given because the NUL at the end belongs to the set; a length counted up to
    // the first NUL would leave it out.
    constexpr std::string_view Separators("/\\\0", 3);
    if (key.empty() || key == "." || key == ".." || key.find_first_of(Separators) != std::string_view::npos)
        throw engine::ArgumentError("key", fmt::format(RefusedKeyText, Shown(key)));
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    if (folder.empty()) throw engine::InvalidOperation(fmt::format(NoDataFolderText, key));
    return folder / (std::string(key) + std::string(FileExtension));
}

bool SaveSystem::IsSaveableKey(std::string_view key) {
    constexpr std::string_view Separators("/\\\0", 3);
    // A file name holds at most 255 bytes, and a save first writes "<key>.dat.tmp" beside the file.
    constexpr std::size_t LongestKey = 255 - FileExtension.size() - std::string_view(".tmp").size();
    // The limit is 255 - 4 - 4 = 247 bytes. PathOf does not check the length, so a key that may be
    // long has to be asked about here first.
    return !key.empty() && key != "." && key != ".." && key.find_first_of(Separators) == std::string_view::npos &&
           key.size() <= LongestKey;
}

void SaveSystem::SaveInt(std::string_view key, int32_t value) { Save<int32_t>(key, value); }

int32_t SaveSystem::LoadInt(std::string_view key, int32_t defaultValue) {
    const std::filesystem::path path = PathOf(key);
    std::optional<engine::NrbfValue> stored = engine::NrbfFile::Read(path);
    return stored ? engine::NrbfAs<int32_t>(std::move(*stored), path.string()) : defaultValue;
}

template <SaveValue T>
void SaveSystem::Save(std::string_view key, const T& value) {
    engine::NrbfFile::Write(PathOf(key), ToStored(value));
}

template <SaveValue T>
void SaveSystem::SaveInBackground(std::string_view key, const T& value) {
    engine::NrbfFile::WriteInBackground(PathOf(key), ToStored(value));
}

template <SaveValue T>
LoadedValue<T> SaveSystem::Load(std::string_view key) {
    const std::filesystem::path path = PathOf(key);
    std::optional<engine::NrbfValue> stored = engine::NrbfFile::Read(path);
    // A missing list gives nullopt, which the caller can tell from a stored empty list; a missing
    // integer gives 0 and looks the same as a stored 0.
    if (!stored) return LoadedValue<T>{};
    return FromStored(engine::NrbfAs<typename Stored<T>::type>(std::move(*stored), path.string()));
}

// The template bodies are visible in this file alone, so other files can link only to the pairs of
// method and type listed here. SaveInBackground is listed for integer and string lists only.
template void SaveSystem::Save<int32_t>(std::string_view, const int32_t&);
template void SaveSystem::Save<int64_t>(std::string_view, const int64_t&);
template void SaveSystem::Save<std::vector<int32_t>>(std::string_view, const std::vector<int32_t>&);
template void SaveSystem::Save<std::vector<std::string>>(std::string_view, const std::vector<std::string>&);
template void SaveSystem::Save<std::vector<bool>>(std::string_view, const std::vector<bool>&);
template void SaveSystem::SaveInBackground<std::vector<int32_t>>(std::string_view, const std::vector<int32_t>&);
template void SaveSystem::SaveInBackground<std::vector<std::string>>(std::string_view, const std::vector<std::string>&);
template LoadedValue<int32_t> SaveSystem::Load<int32_t>(std::string_view);
template LoadedValue<int64_t> SaveSystem::Load<int64_t>(std::string_view);
template LoadedValue<std::vector<int32_t>> SaveSystem::Load<std::vector<int32_t>>(std::string_view);
template LoadedValue<std::vector<std::string>> SaveSystem::Load<std::vector<std::string>>(std::string_view);
template LoadedValue<std::vector<bool>> SaveSystem::Load<std::vector<bool>>(std::string_view);

void SaveSystem::DeletePath(std::string_view key) { engine::NrbfFile::Remove(PathOf(key)); }

// Each call overwrites the text, so the caller decides whether this is the first start.
void SaveSystem::SaveFirstDayOpen() {
    engine::Prefs::SetString(SaveSystemPrefKey::FirstDayOpen,
                             engine::Culture::Current().FormatShortDate(engine::DateTime::Today()));
}

std::string SaveSystem::GetFirstDayOpen() { return engine::Prefs::GetString(SaveSystemPrefKey::FirstDayOpen, ""); }

}  // namespace game
