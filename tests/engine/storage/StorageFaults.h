#pragma once
// Real storage faults for the storage tests: a file or folder that may only be read, and a disk
// that is full. Both undo themselves when they go out of scope.

#include <filesystem>
#include <string>

namespace storage_faults {

/// Makes a file or folder unwritable. An ordinary user gets its write permission taken away; root,
/// whom permissions do not stop, gets the file system's immutable attribute set on it instead.
/// `active()` is false where neither works (the test should then skip).
class ReadOnly {
public:
    explicit ReadOnly(std::filesystem::path target);
    ~ReadOnly();
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    bool active() const { return done; }

private:
    std::filesystem::path path;
    std::filesystem::perms before{};
    bool immutable = false;
    bool done = false;
};

/// A small memory file system mounted over an empty folder; Fill() takes up all of its free space
/// and Free() gives it back. Mounting needs root: `mounted()` is false otherwise.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder, std::size_t bytes = 512 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return isMounted; }
    void Fill();
    void Free();

private:
    std::filesystem::path at;
    bool isMounted = false;
};

}  // namespace storage_faults
