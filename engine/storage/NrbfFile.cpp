#include "engine/storage/NrbfFile.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view TempSuffix = ".tmp";
constexpr std::string_view SyncFailedLine = "Save files: {0}";

std::string Reason(int error) { return std::strerror(error); }

// Opens the file or folder and forces it onto storage. A path that is gone was removed on purpose
// (a deleted save, a folder that was cleared): there is nothing left to keep.
std::optional<std::string> SyncPath(const std::filesystem::path& path, bool folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return fmt::format("cannot open '{}' to sync it: {}", path.string(), Reason(errno));
    }
    std::optional<std::string> failure;
    if (::fsync(fd) != 0) failure = fmt::format("cannot sync '{}' to storage: {}", path.string(), Reason(errno));
    ::close(fd);
    return failure;
}

// The background flusher: one thread that syncs every file written since its last pass, then the
// folders holding them. Saves of the same file before a pass cost one sync.
class Flusher {
public:
    static Flusher& Get() {
        static Flusher flusher;
        return flusher;
    }

    ~Flusher() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        work.notify_one();
        if (worker.joinable()) worker.join();
    }

    void Request(const std::filesystem::path& file, bool syncFile) {
        {
            std::lock_guard lock(mutex);
            if (syncFile) files.insert(file);
            folders.insert(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
            ++requested;
            StartLocked();
        }
        work.notify_one();
    }

    std::vector<std::string> Wait() {
        std::unique_lock lock(mutex);
        const uint64_t target = requested;
        caughtUp.wait(lock, [&] { return synced >= target; });
        return std::exchange(failures, {});
    }

    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(mutex);
        return std::exchange(failures, {});
    }

private:
    Flusher() {
        // A forked child has no flusher thread; it starts its own on its first save. Holding the
        // lock across fork keeps the child from inheriting it mid-update.
        ::pthread_atfork([] { Get().mutex.lock(); }, [] { Get().mutex.unlock(); },
                         [] {
                             Flusher& self = Get();
                             self.mutex.unlock();
                             // The parent's pending syncs stay the parent's.
                             self.files.clear();
                             self.folders.clear();
                             self.synced = self.requested;
                             new (&self.worker) std::thread();
                             new (&self.work) std::condition_variable();
                             new (&self.caughtUp) std::condition_variable();
                         });
    }

    void StartLocked() {
        if (!worker.joinable()) worker = std::thread([this] { Run(); });
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return stopping || !files.empty() || !folders.empty(); });
            if (files.empty() && folders.empty()) return;
            const std::set<std::filesystem::path> batchFiles = std::exchange(files, {});
            const std::set<std::filesystem::path> batchFolders = std::exchange(folders, {});
            const uint64_t upTo = requested;
            lock.unlock();
            std::vector<std::string> batchFailures;
            for (const auto& file : batchFiles)
                if (auto failure = SyncPath(file, false)) batchFailures.push_back(std::move(*failure));
            for (const auto& folder : batchFolders)
                if (auto failure = SyncPath(folder, true)) batchFailures.push_back(std::move(*failure));
            lock.lock();
            synced = upTo;
            for (std::string& failure : batchFailures) failures.push_back(std::move(failure));
            caughtUp.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable caughtUp;
    std::set<std::filesystem::path> files;
    std::set<std::filesystem::path> folders;
    uint64_t requested = 0;
    uint64_t synced = 0;
    std::vector<std::string> failures;
    bool stopping = false;
    std::thread worker;
};

void ReportEarlierFailures() {
    for (const std::string& failure : Flusher::Get().TakeFailures()) Log::Error(fmt::format(SyncFailedLine, failure));
}

[[noreturn]] void FailWrite(const std::filesystem::path& path, std::string_view step, int error) {
    throw StorageError(fmt::format("Cannot save '{}': {}: {}", path.string(), step, Reason(error)));
}

}  // namespace

void NrbfFile::Write(const std::filesystem::path& path, const NrbfValue& value) { WriteBytes(path, WriteNrbf(value)); }

void NrbfFile::WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    ReportEarlierFailures();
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
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        FailWrite(path, fmt::format("cannot write '{}'", temp.string()), error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        FailWrite(path, fmt::format("cannot replace it with '{}'", temp.string()), error);
    }
    Flusher::Get().Request(path, true);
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
    ReportEarlierFailures();
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        throw StorageError(fmt::format("Cannot delete '{}': {}", path.string(), Reason(errno)));
    }
    Flusher::Get().Request(path, false);
    return true;
}

std::vector<std::string> NrbfFile::WaitUntilDurable() { return Flusher::Get().Wait(); }

}  // namespace engine
