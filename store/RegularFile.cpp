#include "store/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "store/FileDescriptor.h"

namespace Brennock::JsonSS {

namespace {

FileContents Unreadable(std::string problem) {
    FileContents contents;
    contents.state = FileContents::State::Unreadable;
    contents.problem = std::move(problem);
    return contents;
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

// Whether something that open() could not find is there all the same: a link to nothing.
bool IsDanglingLink(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

FileContents ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            if (IsDanglingLink(path)) {
                return Unreadable("it is a link to nothing");
            }
            return {};
        }
        return Unreadable(std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return Unreadable(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Unreadable("it is " + KindOf(info.st_mode) + ", not a regular file");
    }
    const auto tooLarge = [maxBytes] {
        return Unreadable("it is larger than " + std::to_string(maxBytes) +
                          " bytes, which no file of this kind comes near");
    };
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    FileContents contents;
    contents.state = FileContents::State::Read;
    contents.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[8192];
    while (true) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Unreadable(std::strerror(errno));
        }
        if (got == 0) {
            return contents;
        }
        // The file may grow while it is read: the limit holds for what is read, not only for
        // what fstat said.
        if (static_cast<std::size_t>(got) > maxBytes - contents.bytes.size()) {
            return tooLarge();
        }
        contents.bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace Brennock::JsonSS
