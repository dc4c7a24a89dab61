#pragma once
// Save files that each hold one serialized value. A write builds the whole new file beside the old
// one and renames it over it before returning, so a process killed at any moment leaves the old
// value or the new one, and the next read sees the new one. Forcing the file and its folder onto
// storage, which takes milliseconds on phone flash, runs on a background flusher that coalesces
// pending writes; WaitUntilDurable blocks until it has caught up.
//
// WriteInBackground is the save of the frame thread: it checks that the save can be made, hands
// the bytes to the flusher and returns. The flusher writes the new file beside the old one, forces
// it onto storage and only then renames it over the old one, so a process killed at any moment
// still leaves a whole value: the new one, or one saved before it. Only the latest value handed
// over for a file is written; until it is on storage, Read gives it from memory.
//
// How a failed save reaches the game:
// - Write, WriteBytes and Remove throw StorageError when the change could not be made (a folder
//   that is read-only or gone, a full disk, a file in the way). The file then holds what it held
//   before, no temporary file is left, and the caller still has the value: it can keep it in
//   memory, tell the player and save again later.
// - WriteInBackground throws the same StorageError when its check finds the save cannot be made (a
//   folder that is gone or read-only, a folder or other non-file in the way, too little room).
// - A change that was made but could not then be forced onto storage by the flusher, or a
//   background write that fails after its check passed, is logged as an error when that happens
//   and kept for TakeSyncFailures and WaitUntilDurable, which hand each failure out once; the file
//   then holds what it held before.

#include "engine/storage/Nrbf.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// A save file that could not be opened, read, written or replaced; the text names the file and
/// the system's reason.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NrbfFile {
public:
    /// Replaces the file with one message for the value. StorageError on failure, naming the file,
    /// the step and the system's reason; the old file is then untouched.
    static void Write(const std::filesystem::path& path, const NrbfValue& value);
    /// The same for bytes that are already one message.
    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    /// Checks that the save can be made (StorageError, as Write, when not; ArgumentOutOfRange for a
    /// list whose capacity is below its length) and hands the value to the flusher, which writes
    /// the message and replaces the file off the calling thread. A Write or Remove of the same
    /// file made later replaces the value still waiting.
    static void WriteInBackground(const std::filesystem::path& path, NrbfValue value);
    /// Blocks until every value handed to WriteInBackground so far is written or has failed, without
    /// taking the failures (an engine that goes, before its data folder may be cleared).
    static void WaitUntilWritten();
    /// The stored value, or the value still waiting to be written; nullopt only when there is none. Throws
    /// StorageError, NrbfError or InvalidCast (see ReadNrbf), each naming the file.
    [[nodiscard]] static std::optional<NrbfValue> Read(const std::filesystem::path& path);
    /// Deletes the file; false when there was none. StorageError when it cannot be deleted.
    static bool Remove(const std::filesystem::path& path);
    /// Blocks until every write and removal made so far is on storage. Returns the failures of the
    /// background syncs since the last report (empty when all went well).
    static std::vector<std::string> WaitUntilDurable();
    /// The failures of background syncs not yet handed out, without waiting (empty when none). Each
    /// names the file or folder and the system's reason.
    [[nodiscard]] static std::vector<std::string> TakeSyncFailures();
};

}  // namespace engine
