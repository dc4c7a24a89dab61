#include "engine/storage/NrbfFile.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/storage/detail/BackgroundWriter.h"
#include "engine/storage/detail/ForkGuard.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view TempSuffix = ".tmp";
constexpr std::string_view SyncFailedLine = "Save files: {0}";

std::string Reason(int error) { return std::strerror(error); }

std::filesystem::path TempOf(const std::filesystem::path& path) { return path.string() + std::string(TempSuffix); }

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

[[noreturn]] void FailWrite(const std::filesystem::path& path, std::string_view step, int error) {
    throw StorageError(fmt::format("Cannot save '{}': {}: {}", path.string(), step, Reason(error)));
}

/// Writes all of `bytes` to the descriptor; false with errno set when the system refuses.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

/// At least the size of the value's file: its records' heads, then every slot of a list (its
/// capacity) at its widest. The values are checked as the writer would, so that a list that cannot
/// be written fails at the hand-over.
std::size_t LargestFileSize(const NrbfValue& value) {
    constexpr std::size_t Records = 512;  // header, class records, member names, message end
    return std::visit(
        [](const auto& held) -> std::size_t {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_integral_v<T>) {
                return Records;
            } else {
                if (held.capacity < 0 || static_cast<std::size_t>(held.capacity) < held.items.size())
                    throw ArgumentOutOfRange("capacity",
                                             fmt::format("WriteNrbf: a list of {} items cannot have capacity {}",
                                                         held.items.size(), held.capacity));
                std::size_t size = Records + static_cast<std::size_t>(held.capacity) * 5;
                if constexpr (std::is_same_v<T, NrbfStringList>)
                    for (const auto& item : held.items) size += item ? item->size() + 10 : 0;
                return size;
            }
        },
        value);
}

/// What a save of `size` bytes to `path` would run into, checked without touching the files: a
/// folder that is gone or cannot be written, something other than a file where the temporary file
/// or the file goes, too little room for the new file. Throws as a failed write does.
void CheckSaveCanBeMade(const std::filesystem::path& path, std::size_t size) {
    const std::filesystem::path temp = TempOf(path);
    const std::filesystem::path folder = FolderOf(path);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        FailWrite(path, fmt::format("cannot create '{}'", temp.string()), errno);
    struct stat info {};
    if (::lstat(temp.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        FailWrite(path, fmt::format("cannot create '{}'", temp.string()), S_ISDIR(info.st_mode) ? EISDIR : EEXIST);
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        FailWrite(path, fmt::format("cannot replace it with '{}'", temp.string()), EISDIR);
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_frsize > 0) {
        const uint64_t blocks = (static_cast<uint64_t>(size) + disk.f_frsize - 1) / disk.f_frsize;
        if (blocks > disk.f_bavail) FailWrite(path, fmt::format("cannot write '{}'", temp.string()), ENOSPC);
    }
}

// Forces a folder's entries onto storage. A folder that is gone was removed on purpose (a data
// folder that was cleared): there is nothing left to keep.
std::optional<std::string> SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return fmt::format("cannot open '{}' to sync it: {}", folder.string(), Reason(errno));
    }
    std::optional<std::string> failure;
    if (::fsync(fd) != 0) failure = fmt::format("cannot sync '{}' to storage: {}", folder.string(), Reason(errno));
    ::close(fd);
    return failure;
}

// The background flusher: syncs every file written since its last pass, then the folders holding
// them. It holds the new file open from the write until its sync, so saves of the same file before a
// pass cost one sync, and it closes the files that saves replaced, so freeing their storage happens
// there and not in the frame.
class Flusher {
public:
    static Flusher& Get() {
        static Flusher flusher;
        return flusher;
    }

    /// Takes ownership of both descriptors; -1 for none.
    void Request(const std::filesystem::path& file, int writtenFd, int replacedFd) {
        std::vector<int> overflow;
        {
            std::lock_guard lock(mutex);
            if (writtenFd >= 0) {
                auto [entry, added] = files.try_emplace(file, writtenFd);
                if (!added) closing.push_back(std::exchange(entry->second, writtenFd));
            }
            if (replacedFd >= 0) closing.push_back(replacedFd);
            // A stalled flusher must not pile up descriptors: past this many the caller closes them.
            if (closing.size() > MaxHeldFiles) overflow = std::exchange(closing, {});
            folders.insert(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
        }
        writer.Request();
        for (int fd : overflow) ::close(fd);
    }

    /// Keeps `value` as the value to write to `file`, replacing one still waiting.
    void Hand(const std::filesystem::path& file, NrbfValue value) {
        auto held = std::make_shared<const NrbfValue>(std::move(value));
        {
            std::lock_guard lock(mutex);
            auto [entry, added] = waiting.try_emplace(file);
            entry->second = {std::move(held), ++handed};
        }
        writer.Request();
    }

    /// The value still waiting to be written to `file`, or nullptr.
    std::shared_ptr<const NrbfValue> Waiting(const std::filesystem::path& file) {
        std::lock_guard lock(mutex);
        const auto found = waiting.find(file);
        return found == waiting.end() ? nullptr : found->second.value;
    }

    /// Lets the caller change `file` itself: waits until the flusher is not replacing it and drops
    /// the value waiting for it, which the caller's change supersedes (true when there was one).
    /// Release ends it.
    bool Claim(const std::filesystem::path& file) {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return busy.count(file) == 0; });
        busy.insert(file);
        return waiting.erase(file) > 0;
    }
    void Release(const std::filesystem::path& file) {
        {
            std::lock_guard lock(mutex);
            busy.erase(file);
        }
        idle.notify_all();
    }

    std::vector<std::string> Wait() {
        writer.Flush();
        return TakeFailures();
    }

    void WaitForWrites() { writer.Flush(); }

    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(mutex);
        return std::exchange(failures, {});
    }

private:
    static constexpr std::size_t MaxHeldFiles = 256;

    struct WaitingValue {
        std::shared_ptr<const NrbfValue> value;
        uint64_t number = 0;  // order of hand-over
    };

    /// Writes the latest value waiting for `file`, unless the caller's own change took it first.
    void WriteWaiting(const std::filesystem::path& file, std::vector<std::string>& batchFailures,
                      std::set<std::filesystem::path>& batchFolders) {
        WaitingValue value;
        {
            std::unique_lock lock(mutex);
            idle.wait(lock, [&] { return busy.count(file) == 0; });
            const auto found = waiting.find(file);
            if (found == waiting.end()) return;
            value = found->second;
            busy.insert(file);
        }
        std::optional<std::string> failure;
        try {
            failure = Replace(file, WriteNrbf(*value.value));
        } catch (const std::exception& refused) {
            failure = fmt::format("cannot save '{}': {}", file.string(), refused.what());
        }
        {
            std::lock_guard lock(mutex);
            busy.erase(file);
            // On storage (or failed, leaving the old file): reads go to the file again, unless a
            // newer value came meanwhile.
            const auto found = waiting.find(file);
            if (found != waiting.end() && found->second.number == value.number) waiting.erase(found);
        }
        idle.notify_all();
        if (failure)
            batchFailures.push_back(std::move(*failure));
        else
            batchFolders.insert(FolderOf(file));
    }

    /// The whole-or-nothing replacement: the new file beside the old one, forced onto storage, then
    /// renamed over it. A folder that is gone was removed on purpose: there is nothing to keep.
    static std::optional<std::string> Replace(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path temp = TempOf(file);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == ENOENT) return std::nullopt;
            return fmt::format("cannot save '{}': cannot create '{}': {}", file.string(), temp.string(), Reason(errno));
        }
        std::optional<std::string> failure;
        if (!WriteAll(fd, bytes))
            failure =
                fmt::format("cannot save '{}': cannot write '{}': {}", file.string(), temp.string(), Reason(errno));
        else if (::fsync(fd) != 0)
            failure = fmt::format("cannot sync '{}' to storage: {}", temp.string(), Reason(errno));
        ::close(fd);
        if (!failure && ::rename(temp.c_str(), file.c_str()) != 0)
            failure = fmt::format("cannot save '{}': cannot replace it with '{}': {}", file.string(), temp.string(),
                                  Reason(errno));
        if (failure) ::unlink(temp.c_str());
        return failure;
    }

    void Pass() {
        std::vector<std::string> batchFailures;
        std::set<std::filesystem::path> writtenFolders;
        std::vector<std::filesystem::path> toWrite;
        {
            std::lock_guard lock(mutex);
            toWrite.reserve(waiting.size());
            for (const auto& [file, value] : waiting) toWrite.push_back(file);
        }
        for (const std::filesystem::path& file : toWrite) WriteWaiting(file, batchFailures, writtenFolders);

        std::unique_lock lock(mutex);
        for (const auto& folder : writtenFolders) folders.insert(folder);
        const std::map<std::filesystem::path, int> batchFiles = std::exchange(files, {});
        const std::vector<int> batchClosing = std::exchange(closing, {});
        const std::set<std::filesystem::path> batchFolders = std::exchange(folders, {});
        lock.unlock();
        for (const auto& [file, fd] : batchFiles) {
            if (::fsync(fd) != 0)
                batchFailures.push_back(fmt::format("cannot sync '{}' to storage: {}", file.string(), Reason(errno)));
            ::close(fd);
        }
        for (int fd : batchClosing) ::close(fd);
        for (const auto& folder : batchFolders)
            if (auto failure = SyncFolder(folder)) batchFailures.push_back(std::move(*failure));
        for (const std::string& failure : batchFailures) Log::Error(fmt::format(SyncFailedLine, failure));
        lock.lock();
        for (std::string& failure : batchFailures) failures.push_back(std::move(failure));
    }

    // The files written by the parent of a forked child stay the parent's to sync.
    void DropInheritedFiles() {
        for (const auto& [file, fd] : files) ::close(fd);
        for (int fd : closing) ::close(fd);
        files.clear();
        closing.clear();
        folders.clear();
        // Values the parent handed over are the parent's to write: two writers of one temporary
        // file could rename a mix of both.
        waiting.clear();
        busy.clear();
    }

    std::mutex mutex;
    std::map<std::filesystem::path, int> files;  // newest written file per path, open
    std::vector<int> closing;                    // replaced or superseded files, open
    std::set<std::filesystem::path> folders;
    std::vector<std::string> failures;                      // not yet taken by the game
    std::map<std::filesystem::path, WaitingValue> waiting;  // latest value per file, not yet on storage
    uint64_t handed = 0;
    std::set<std::filesystem::path> busy;  // files being replaced right now, by the flusher or a caller
    std::condition_variable idle;          // a file left `busy`
    detail::ForkGuard forkGuard{mutex, [this] { DropInheritedFiles(); }};
    detail::BackgroundWriter writer{[this] { Pass(); }};  // last: its thread uses everything above
};

/// Holds a file for the caller's own change (see Flusher::Claim) until it goes out of scope.
class FileClaim {
public:
    explicit FileClaim(const std::filesystem::path& claimed) : file(claimed), dropped(Flusher::Get().Claim(file)) {}
    ~FileClaim() { Flusher::Get().Release(file); }
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;
    /// A value handed to the flusher for the file was still waiting and is now dropped.
    bool droppedWaiting() const { return dropped; }

private:
    const std::filesystem::path& file;
    bool dropped;
};

}  // namespace

void NrbfFile::Write(const std::filesystem::path& path, const NrbfValue& value) { WriteBytes(path, WriteNrbf(value)); }

void NrbfFile::WriteInBackground(const std::filesystem::path& path, NrbfValue value) {
    CheckSaveCanBeMade(path, LargestFileSize(value));
    Flusher::Get().Hand(path, std::move(value));
}

void NrbfFile::WaitUntilWritten() { Flusher::Get().WaitForWrites(); }

void NrbfFile::WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const FileClaim claim(path);
    const std::filesystem::path temp = TempOf(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FailWrite(path, fmt::format("cannot create '{}'", temp.string()), errno);
    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        FailWrite(path, fmt::format("cannot write '{}'", temp.string()), error);
    }
    // The file being replaced stays open for the flusher, which frees it off the frame thread.
    const int replaced = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        if (replaced >= 0) ::close(replaced);
        ::close(fd);
        ::unlink(temp.c_str());
        FailWrite(path, fmt::format("cannot replace it with '{}'", temp.string()), error);
    }
    Flusher::Get().Request(path, fd, replaced);
}

std::optional<NrbfValue> NrbfFile::Read(const std::filesystem::path& path) {
    if (const auto waiting = Flusher::Get().Waiting(path)) return *waiting;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw StorageError(fmt::format("Cannot load '{}': {}", path.string(), Reason(errno)));
    }
    // One read for the size the file has now, then on until the end in case it grew meanwhile.
    struct stat info {};
    std::vector<uint8_t> bytes(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size)
                                                                           : 0);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() + 16384);
        const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            throw StorageError(fmt::format("Cannot load '{}': {}", path.string(), Reason(error)));
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    ::close(fd);
    return ReadNrbf(bytes, path.string());
}

bool NrbfFile::Remove(const std::filesystem::path& path) {
    const FileClaim claim(path);
    const int removed = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // freed by the flusher
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        if (removed >= 0) ::close(removed);
        if (error == ENOENT) return claim.droppedWaiting();
        throw StorageError(fmt::format("Cannot delete '{}': {}", path.string(), Reason(error)));
    }
    Flusher::Get().Request(path, -1, removed);
    return true;
}

std::vector<std::string> NrbfFile::WaitUntilDurable() { return Flusher::Get().Wait(); }

std::vector<std::string> NrbfFile::TakeSyncFailures() { return Flusher::Get().TakeFailures(); }

}  // namespace engine
