/*
 * Gives storage tests genuine write failures by calling on the Linux kernel: one type blocks
 * writing to a path, the other mounts a size-limited tmpfs and stuffs it full. Each constructor
 * notes whether its change took effect, and the destructor reverts only a change that did.
 */
#include "tests/engine/storage/StorageFaults.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace storage_faults {
namespace {

bool SetImmutable(const std::filesystem::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The current flags are read first and only this one bit changes, so the other attributes
        // survive both switching on and switching off.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

ReadOnly::ReadOnly(std::filesystem::path target) : path(std::move(target)) {
    if (::geteuid() == 0) {
        immutable = SetImmutable(path, true);
        done = immutable;
        return;
    }
    std::error_code error;
    // Must be read before the write bits go, because the destructor puts back exactly this set.
    before = std::filesystem::status(path, error).permissions();
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove, error);
    done = !error;
}

ReadOnly::~ReadOnly() {
    if (!done) return;
    if (immutable) {
        SetImmutable(path, false);
        return;
    }
    std::error_code ignored;
    std::filesystem::permissions(path, before, ignored);
}

SmallDisk::SmallDisk(std::filesystem::path folder, std::size_t bytes) : at(std::move(folder)) {
    const std::string options = "size=" + std::to_string(bytes);
    isMounted = ::mount("velmora-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (isMounted) ::umount2(at.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
    const int fd = ::open((at / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    // Halving from 4096 down to 1 fills the last gap: when a write fails or comes up short, the
    // next smaller size is tried, until not even one byte is accepted.
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

void SmallDisk::Free() {
    std::error_code ignored;
    std::filesystem::remove(at / "filler", ignored);
}

}  // namespace storage_faults
