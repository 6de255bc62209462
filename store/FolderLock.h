#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Brennock::JsonSS {

// One program at a time holds a data folder: two writing the same save files would each
// overwrite what the other saved. The lock is advisory (flock on a file "instance.lock" in the
// folder), so it binds only programs that ask for it, and it goes with the process however that
// ends, a kill included.
class FolderLock {
public:
    inline static constexpr const char* kFileName = "instance.lock";

    // The lock on `folder`; no value, with `problem` set to one line saying what to do, when
    // another program holds it or the lock file cannot be made.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder,
                                             std::string& problem);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : _fd(fd) {}

    int _fd = -1;
};

}  // namespace Brennock::JsonSS
