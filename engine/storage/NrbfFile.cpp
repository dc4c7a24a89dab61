#include "engine/storage/NrbfFile.h"

#include "engine/core/Log.h"
#include "engine/storage/detail/BackgroundWriter.h"
#include "engine/storage/detail/ForkGuard.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view TempSuffix = ".tmp";
constexpr std::string_view SyncFailedLine = "Save files: {0}";

std::string Reason(int error) { return std::strerror(error); }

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

    std::vector<std::string> Wait() {
        writer.Flush();
        return TakeFailures();
    }

    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(mutex);
        return std::exchange(failures, {});
    }

private:
    static constexpr std::size_t MaxHeldFiles = 256;

    void Pass() {
        std::unique_lock lock(mutex);
        const std::map<std::filesystem::path, int> batchFiles = std::exchange(files, {});
        const std::vector<int> batchClosing = std::exchange(closing, {});
        const std::set<std::filesystem::path> batchFolders = std::exchange(folders, {});
        lock.unlock();
        std::vector<std::string> batchFailures;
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
    }

    std::mutex mutex;
    std::map<std::filesystem::path, int> files;  // newest written file per path, open
    std::vector<int> closing;                    // replaced or superseded files, open
    std::set<std::filesystem::path> folders;
    std::vector<std::string> failures;  // not yet taken by the game
    detail::ForkGuard forkGuard{mutex, [this] { DropInheritedFiles(); }};
    detail::BackgroundWriter writer{[this] { Pass(); }};  // last: its thread uses everything above
};

[[noreturn]] void FailWrite(const std::filesystem::path& path, std::string_view step, int error) {
    throw StorageError(fmt::format("Cannot save '{}': {}: {}", path.string(), step, Reason(error)));
}

}  // namespace

void NrbfFile::Write(const std::filesystem::path& path, const NrbfValue& value) { WriteBytes(path, WriteNrbf(value)); }

void NrbfFile::WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temp = path.string() + std::string(TempSuffix);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FailWrite(path, fmt::format("cannot create '{}'", temp.string()), errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            FailWrite(path, fmt::format("cannot write '{}'", temp.string()), error);
        }
        written += static_cast<std::size_t>(count);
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
    const int removed = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // freed by the flusher
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        if (removed >= 0) ::close(removed);
        if (error == ENOENT) return false;
        throw StorageError(fmt::format("Cannot delete '{}': {}", path.string(), Reason(error)));
    }
    Flusher::Get().Request(path, -1, removed);
    return true;
}

std::vector<std::string> NrbfFile::WaitUntilDurable() { return Flusher::Get().Wait(); }

std::vector<std::string> NrbfFile::TakeSyncFailures() { return Flusher::Get().TakeFailures(); }

}  // namespace engine
