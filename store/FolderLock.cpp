/*
 * Guards a data folder with an exclusive flock that lives as long as one open descriptor: Acquire
 * opens the file and tries the lock without waiting, moves pass the descriptor on, and the
 * destructor closes it.
 */
#include "store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Brennock::JsonSS {

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder,
                                              std::string& problem) {
    const std::filesystem::path path = folder / kFileName;
    // O_NOFOLLOW refuses a symbolic link in the file's place, and O_CLOEXEC keeps a program
    // started by exec from inheriting the descriptor and with it the lock.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = "cannot make the lock file '" + path.string() + "': " + std::strerror(errno);
        return std::nullopt;
    }
    // Owned before locking, so the failing return below closes the descriptor.
    FolderLock lock(fd);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno == EWOULDBLOCK) {
            problem = "another copy of the game is running on the data folder '" + folder.string() +
                      "': close it first, or give this one another folder with --data-dir";
        } else {
            problem =
                "cannot lock the data folder '" + folder.string() + "': " + std::strerror(errno);
        }
        return std::nullopt;
    }
    return lock;
}

// -1 leaves the source with nothing to close.
FolderLock::FolderLock(FolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) {
            ::close(_fd);
        }
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (_fd >= 0) {
        // Closing the only descriptor of the open file lets the lock go.
        ::close(_fd);
    }
}

}  // namespace Brennock::JsonSS
